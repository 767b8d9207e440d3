/*
 * Extends QTableView with room for strips above the rows (between the header and the viewport) and
 * below them, plus hooks set as std::function members for Ctrl+Enter, Down on the last row and
 * each relayout. GridDelegate builds the cell editors: a combo for columns with choices, or a
 * ButtonEdit (a frameless line edit with a "..." button) for button columns. It also applies
 * per-column max length, password echo and a first-keystroke callback. Editors carry gridRow and
 * gridColumn properties so that eventFilter can press the button with Ctrl+Enter. Buttons are
 * painted in data-row cells and caught on mouse release.
 */
#include "platform/widgets/GridView.h"

#include "platform/widgets/DatasetModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace platform {

// Geometry is recomputed at once so that the new strip heights take effect without waiting for a
// resize.
void GridView::setStripHeights(int top, int bottom) {
    m_top = top;
    m_bottom = bottom;
    updateGeometries();
}

// The base class puts the header right above the viewport; the viewport is pushed down by
// the filter row and up by the footer, and both headers are put back in place.
void GridView::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Enter is offered to pressButton first; only if it returns true is the key consumed,
    // otherwise the table handles it normally.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers().testFlag(Qt::ControlModifier) && pressButton && pressButton(currentIndex()))
        return;
    // Down with no modifiers on the last row goes to downFromLastRow only once the model has
    // nothing more to fetch; until then the table handles the key normally.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && downFromLastRow && model() &&
        currentIndex().row() == model()->rowCount() - 1 && !model()->canFetchMore({}) && downFromLastRow())
        return;
    QTableView::keyPressEvent(event);
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    const int hh = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    const int vw = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    // For example, with a 24 px header and m_top 22, the viewport starts 46 px down, and the
    // header is placed at vg.top() - 22 - 24. The 22 px strip then lies between the header and the
    // first row.
    setViewportMargins(vw, hh + m_top, 0, m_bottom);
    const QRect vg = viewport()->geometry();
    horizontalHeader()->setGeometry(vg.left(), vg.top() - m_top - hh, vg.width(), hh);
    verticalHeader()->setGeometry(vg.left() - vw, vg.top(), vw, vg.height());
    // afterLayout runs after every relayout, so the strips can follow the new viewport and column
    // geometry.
    if (afterLayout)
        afterLayout();
}

void GridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Vertical scrolling leaves column positions unchanged, so only a horizontal scroll triggers
    // afterLayout.
    if (dx != 0 && afterLayout)
        afterLayout();
}

QRect GridDelegate::buttonRect(const QRect& cell) {
    // The button is at most 20 px wide, or half of a narrow cell. For a cell spanning x 100..199,
    // w is 20 and the rect covers 180..198, inset 1 px at the right, top and bottom.
    const int w = qMin(20, cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top() + 1, w - 1, cell.height() - 2);
}

ButtonEdit::ButtonEdit(QWidget* parent)
    : QWidget(parent), m_line(new QLineEdit(this)), m_button(new QToolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_line->setFrame(false);
    m_button->setText("...");
    m_button->setFocusPolicy(Qt::NoFocus); // typing goes on in the text
    // The width matches buttonRect's 20 px maximum, so the editor's button sits where the painted
    // one was.
    m_button->setFixedWidth(20);
    row->addWidget(m_line, 1);
    row->addWidget(m_button);
    // Focusing the editor puts the caret in the text.
    setFocusProxy(m_line);
    // Filling the background keeps the text painted in the cell from showing through the editor.
    setAutoFillBackground(true);
    connect(m_button, &QToolButton::clicked, this, &ButtonEdit::buttonPressed);
}

QString ButtonEdit::text() const {
    return m_line->text();
}

void ButtonEdit::setText(const QString& text) {
    m_line->setText(text);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const int row = index.row(), column = index.column();
    // A choice column gets a combo whose first item is empty; picking that item writes NULL in
    // setModelData.
    if (hasChoices && hasChoices(column)) {
        auto* combo = new QComboBox(parent);
        combo->addItem(QString());
        combo->addItems(choices(column));
        // The properties are set here because this branch returns before the common step further
        // down.
        combo->setProperty("gridRow", row);
        combo->setProperty("gridColumn", column);
        return combo;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only a default QLineEdit is replaced; any other editor type for a button column is kept as
    // it is.
    if (qobject_cast<QLineEdit*>(editor) && hasButton && hasButton(column)) {
        delete editor;
        auto* edit = new ButtonEdit(parent);
        // The delegate's keys (Enter, Esc, Tab, Ctrl+Enter) and focus rules apply to the text.
        auto* self = const_cast<GridDelegate*>(this);
        edit->line()->installEventFilter(self);
        connect(edit, &ButtonEdit::buttonPressed, this,
                [self, edit, row, column] { self->pressFromEditor(edit, row, column); });
        editor = edit;
    }
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (auto* edit = qobject_cast<ButtonEdit*>(editor))
        line = edit->line();
    // A limit of 0 or less leaves the line edit's default maximum.
    if (line && maxLength) {
        if (const int n = maxLength(column); n > 0)
            line->setMaxLength(n);
    }
    if (line && isSecret && isSecret(column))
        line->setEchoMode(QLineEdit::Password);
    if (line && typingStarted) {
        auto* self = const_cast<GridDelegate*>(this);
        // The single-shot connection makes typingStarted fire once per editor, on the first edited
        // key.
        connect(
            line, &QLineEdit::textEdited, this, [self, row] { self->typingStarted(row); },
            Qt::SingleShotConnection);
    }
    if (editor) {
        // eventFilter reads these properties back to know which cell a key belongs to.
        editor->setProperty("gridRow", row);
        editor->setProperty("gridColumn", column);
    }
    return editor;
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    // A ButtonEdit fills the whole cell, so its button covers the painted one; other editors get
    // the base placement.
    if (qobject_cast<ButtonEdit*>(editor))
        editor->setGeometry(option.rect);
    else
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString value = index.data(Qt::EditRole).toString();
    // A stored value missing from the choices is appended, so it is shown instead of being
    // replaced by the blank item.
    if (combo->findText(value) < 0)
        combo->addItem(value);
    combo->setCurrentIndex(combo->findText(value));
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString chosen = combo->currentText();
    // Nothing is written when the choice is unchanged, so opening and closing the combo leaves the
    // row untouched.
    if (chosen != index.data(Qt::EditRole).toString())
        model->setData(index, chosen.isEmpty() ? QVariant() : QVariant(chosen), Qt::EditRole);
}

// The text typed so far is kept, the editor closes and the button is pressed.
void GridDelegate::pressFromEditor(QWidget* editor, int row, int column) {
    // The text is committed before the editor closes; otherwise closing would drop it, and
    // buttonClicked would not see the typed value in the model.
    emit commitData(editor);
    emit closeEditor(editor);
    if (buttonClicked)
        buttonClicked(row, column);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    // The text of a ButtonEdit speaks for its editor.
    if (auto* line = qobject_cast<QLineEdit*>(object))
        if (auto* edit = qobject_cast<ButtonEdit*>(line->parentWidget()))
            object = edit;
    // After the mapping above, the base filter's Enter, Esc, Tab and focus handling commits or
    // closes the ButtonEdit as a whole rather than its inner line.
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int column = editor->property("gridColumn").toInt();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier) && hasButton && hasButton(column)) {
            pressFromEditor(editor, editor->property("gridRow").toInt(), column);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // Only data rows get a button; any other row kind reported by the model is painted plainly.
    const bool dataRow = index.data(DatasetModel::RowKindRole).toInt() == DatasetModel::DataRow;
    if (!dataRow || !hasButton || !hasButton(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The value keeps the room left of the button, so a right-aligned number stays readable.
    QStyleOptionViewItem text(option);
    // For a cell spanning 100..199, the text is clipped at 179, just left of the button.
    text.rect.setRight(buttonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = "...";
    button.state = QStyle::State_Enabled;
    // The button is only drawn, not a real widget; its clicks are caught in editorEvent.
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    // A release inside the button rect on a data row presses the button, and returning true stops
    // the base class from handling the event further.
    if (event->type() == QEvent::MouseButtonRelease && hasButton && hasButton(index.column()) &&
        buttonRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint()) &&
        index.data(DatasetModel::RowKindRole).toInt() == DatasetModel::DataRow) {
        buttonClicked(index.row(), index.column());
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace platform
