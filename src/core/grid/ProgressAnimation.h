#pragma once

#include <QImage>
#include <QPair>
#include <QThread>

#include <atomic>

class QLabel;

namespace core {

// A sliding blue bar painted off-screen by a worker thread every 25 ms and handed to a panel
// on the interface thread, while long work runs on the interface thread. The thread touches
// no data and no other control.
class ProgressAnimation : public QThread {
    Q_OBJECT
public:
    // The bar's [left, right) in pixels at a step of the cycle: the right edge grows to the
    // full width, the left edge follows it, the left edge returns, the right edge shrinks.
    static QPair<int, int> barAt(int step, int width);

    // Starts painting into `panel`; the thread deletes itself when stopped.
    static ProgressAnimation* start(QLabel* panel);
    void stop() { m_stop = true; }

signals:
    void frame(const QImage& image);

protected:
    void run() override;

private:
    explicit ProgressAnimation(QSize size, QColor background) : m_size(size), m_background(background) {}
    QSize m_size;
    QColor m_background;
    std::atomic<bool> m_stop{false};
};

} // namespace core
