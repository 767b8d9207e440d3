/*
 * Paints a blue bar sliding across a label's content area on a worker thread and hands each frame
 * to the label on the interface thread. start() connects the label, starts the thread and returns
 * it. stop() sets the atomic flag that ends run()'s loop. The thread then finishes, which clears
 * the label and deletes the thread.
 */
#include "ProgressAnimation.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace core {

// A cycle has 200 steps in four phases of 50. For example, width 100 at step 60 gives phase 1, k =
// 11 and pos = 22, so the bar is {22, 100}.
QPair<int, int> ProgressAnimation::barAt(int step, int width) {
    constexpr int kSteps = 50;
    const int phase = (step / kSteps) % 4;
    const int k = step % kSteps + 1;
    const int pos = width * k / kSteps;
    switch (phase) {
    case 0:
        return {0, pos}; // right edge grows
    case 1:
        return {pos, width}; // left edge follows
    case 2:
        return {width - pos, width}; // left edge returns
    default:
        return {0, width - pos}; // right edge shrinks
    }
}

ProgressAnimation* ProgressAnimation::start(QLabel* panel) {
    // Widening to at least 1×1 keeps the image non-empty for a label that has no content area yet.
    const QSize size = panel->contentsRect().size().expandedTo(QSize(1, 1));
    auto* thread = new ProgressAnimation(size, panel->palette().color(QPalette::Window));
    // frame is emitted from the worker thread while the label lives on the interface thread, so
    // each image is delivered queued.
    QObject::connect(thread, &ProgressAnimation::frame, panel,
                     [panel](const QImage& image) { panel->setPixmap(QPixmap::fromImage(image)); });
    QObject::connect(thread, &QThread::finished, panel, [panel] {
        panel->clear();
        panel->update();
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->QThread::start(QThread::HighPriority);
    return thread;
}

void ProgressAnimation::run() {
    for (int step = 0; !m_stop; ++step) {
        QImage image(m_size, QImage::Format_RGB32);
        image.fill(m_background);
        const auto [left, right] = barAt(step, m_size.width());
        QPainter p(&image);
        p.fillRect(QRect(left, 0, right - left, m_size.height()), QColor(0, 0, 255));
        p.end();
        emit frame(image);
        msleep(25);
    }
}

} // namespace core
