#pragma once

#include <QGroupBox>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace platform {

class Dataset;

// A "Filtru" box of a window: a text and a choice of column. Every change filters the dataset
// (its filter group "search") to the rows whose chosen column starts with the text, ignoring
// case, with % and _ typed as wildcards. An empty text or column shows every row.
class FilterBox : public QGroupBox {
    Q_OBJECT
public:
    FilterBox(const QString& caption, Dataset* dataset, const QStringList& columns,
              QWidget* parent = nullptr);

    // Blanks around the text are ignored.
    void setTrimmed(bool on) { m_trimmed = on; }
    // Choosing another column empties the text first.
    void setClearOnColumnChange(bool on) { m_clearOnColumnChange = on; }

    QLineEdit* textEdit() const { return m_text; }
    QComboBox* columnChoice() const { return m_column; }
    void apply();

private:
    QPointer<Dataset> m_ds;
    QLineEdit* m_text;
    QComboBox* m_column;
    bool m_trimmed = false;
    bool m_clearOnColumnChange = false;
};

} // namespace platform
