#pragma once

// Internal to DataGrid: the table view with room for the filter row under the header and
// the footer under the rows, and the delegate that draws "..." buttons.

#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace platform {

class GridView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    // Heights reserved between header and rows, and under the rows; 0 hides.
    void setStripHeights(int top, int bottom);
    std::function<void()> afterLayout;

    // Ctrl+Enter presses the current cell's button, as a click on it would.
    std::function<bool(const QModelIndex& index)> pressButton;
    // Down on the last row; true when it was taken (a new row appended).
    std::function<bool()> downFromLastRow;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int m_top = 0, m_bottom = 0;
};

// The editor of a cell with a button: the text, with the cell's "..." beside it still pressable.
class ButtonEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit ButtonEdit(QWidget* parent = nullptr);
    QLineEdit* line() const { return m_line; }
    QToolButton* button() const { return m_button; }
    QString text() const;
    void setText(const QString& text);

signals:
    void buttonPressed();

private:
    QLineEdit* m_line;
    QToolButton* m_button;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Whether a column shows a button; the click handler gets the model row.
    std::function<bool(int column)> hasButton;
    std::function<void(int row, int column)> buttonClicked;
    // Longest text the column's editor takes (0 or less: no limit).
    std::function<int(int column)> maxLength;
    // Whether a column is typed by choosing from a drop-down, and its choices.
    std::function<bool(int column)> hasChoices;
    std::function<QStringList(int column)> choices;
    // Whether a column holds passwords: typed without showing them.
    std::function<bool(int column)> isSecret;
    // The first key typed into a cell's editor, before the cell is left.
    std::function<void(int row)> typingStarted;
    static QRect buttonRect(const QRect& cell);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // A cell with a button is typed in a ButtonEdit over the whole cell.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // A drop-down offers the value a row already holds even when it is no longer a choice,
    // and writes only a changed choice (the empty one as null).
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // Ctrl+Enter in an editor: the text is kept and the cell's button pressed.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void pressFromEditor(QWidget* editor, int row, int column);
};

} // namespace platform
