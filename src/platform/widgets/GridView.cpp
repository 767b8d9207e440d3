#include "platform/widgets/GridView.h"

#include "platform/widgets/DatasetModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

void GridView::setStripHeights(int top, int bottom) {
    m_top = top;
    m_bottom = bottom;
    updateGeometries();
}

// The base class puts the header right above the viewport; the viewport is pushed down by
// the filter row and up by the footer, and both headers are put back in place.
void GridView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers().testFlag(Qt::ControlModifier) && pressButton && pressButton(currentIndex()))
        return;
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    auto* delegate = qobject_cast<GridDelegate*>(itemDelegate());
    QWidget* editor = index.isValid() && state() == EditingState ? indexWidget(index) : nullptr;
    if (editor && delegate && delegate->hasButton && delegate->hasButton(index.column()) && pressButton &&
        GridDelegate::buttonRect(visualRect(index)).contains(pos)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        pressButton(index);
        return;
    }
    QTableView::mousePressEvent(event);
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    const int hh = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    const int vw = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    setViewportMargins(vw, hh + m_top, 0, m_bottom);
    const QRect vg = viewport()->geometry();
    horizontalHeader()->setGeometry(vg.left(), vg.top() - m_top - hh, vg.width(), hh);
    verticalHeader()->setGeometry(vg.left() - vw, vg.top(), vw, vg.height());
    if (afterLayout)
        afterLayout();
}

void GridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0 && afterLayout)
        afterLayout();
}

QRect GridDelegate::buttonRect(const QRect& cell) {
    const int w = qMin(20, cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top() + 1, w - 1, cell.height() - 2);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (qobject_cast<QLineEdit*>(editor) && hasButton && hasButton(index.column())) {
        // The toolkit's text editor widens itself with its text, over the button: a plain one.
        delete editor;
        auto* plain = new QLineEdit(parent);
        plain->setFrame(false);
        editor = plain;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && maxLength) {
        if (const int n = maxLength(index.column()); n > 0)
            line->setMaxLength(n);
    }
    if (editor) {
        editor->setProperty("gridRow", index.row());
        editor->setProperty("gridColumn", index.column());
    }
    return editor;
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (hasButton && hasButton(index.column())) {
        QRect r = editor->geometry();
        r.setRight(buttonRect(option.rect).left() - 1);
        editor->setGeometry(r);
    }
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = editor->property("gridRow").toInt(), column = editor->property("gridColumn").toInt();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier) && hasButton && hasButton(column) &&
            buttonClicked) {
            emit commitData(editor);
            emit closeEditor(editor);
            buttonClicked(row, column);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const bool dataRow = index.data(DatasetModel::RowKindRole).toInt() == DatasetModel::DataRow;
    if (!dataRow || !hasButton || !hasButton(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The value keeps the room left of the button, so a right-aligned number stays readable.
    QStyleOptionViewItem text(option);
    text.rect.setRight(buttonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = "...";
    button.state = QStyle::State_Enabled;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease && hasButton && hasButton(index.column()) &&
        buttonRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint()) &&
        index.data(DatasetModel::RowKindRole).toInt() == DatasetModel::DataRow) {
        buttonClicked(index.row(), index.column());
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace platform
