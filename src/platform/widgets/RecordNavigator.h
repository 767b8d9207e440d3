#pragma once

#include "platform/data/Dataset.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace platform {

// The ten-button record navigator. Buttons follow the dataset's state (nothing to edit on a
// read-only dataset, post/cancel only while editing, ...); any button can be hidden. Delete
// asks "Stergeti inregistrarea?" through ui().question first.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, ButtonCount };

    explicit RecordNavigator(Dataset* dataset = nullptr, QWidget* parent = nullptr);
    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_ds; }

    void setButtonVisible(Button button, bool visible);
    // Shows only the listed buttons.
    void setVisibleButtons(const QList<Button>& buttons);
    QToolButton* button(Button button) const { return m_buttons[button]; }
    // Performs a button's action as a click would (disabled buttons do nothing).
    void press(Button button);
    // "Adaugare" appends at the end instead of inserting before the current row.
    void setInsertAppends(bool on);

private:
    void act(Button button);
    void updateButtons();
    bool m_insertAppends = false;
    QPointer<Dataset> m_ds;
    QToolButton* m_buttons[ButtonCount] = {};
};

enum class CounterSpacing { Single, Double };

// "Inreg.<recNo> din <count>", or with Double spacing "Inreg.<recNo>  din <count>".
QString recordCounterText(Dataset& dataset, CounterSpacing spacing = CounterSpacing::Single);
// The same without reading the rest of a large result: while rows are still pending on the
// server the count is the rows read so far followed by "+" ("Inreg.1 din 200+").
QString loadedCounterText(Dataset& dataset, CounterSpacing spacing = CounterSpacing::Single);
// Keeps a label showing the counter (loadedCounterText) after every move, post, delete,
// refresh and page read.
void bindCounter(QLabel* label, Dataset* dataset, CounterSpacing spacing = CounterSpacing::Single);

} // namespace platform
