#pragma once

#include <QVariantMap>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace service {

class OrderChoice;

// The search of the internal-order windows: a text, where it must match ("Inceput",
// "Mijloc", "Sfarsit"), the column searched ("Comanda") and all orders or only those still
// open at the accounting close date. "Cauta", Enter in the text and every change of the
// all/open choice ask for a search.
class OrderSearch : public QWidget {
    Q_OBJECT
public:
    OrderSearch(const QStringList& columns, QWidget* parent = nullptr);

    QLineEdit* textEdit() const { return m_text; }
    QComboBox* matchChoice() const { return m_match; }
    QComboBox* columnChoice() const { return m_column; }
    QRadioButton* allOrdersChoice() const;
    QRadioButton* openOrdersChoice() const;
    QPushButton* searchButton() const { return m_search; }

    // The statement of the current choices; the typed text goes in only as the :pattern
    // parameter, its %, _ and \ matching themselves.
    QString statement() const;
    QVariantMap params() const;

signals:
    void searchRequested();

protected:
    // Enter in the text searches, and only searches: a picker's default "Ok" waits for the pick.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_text;
    QComboBox* m_match;
    QComboBox* m_column;
    OrderChoice* m_choice;
    QPushButton* m_search;
};

} // namespace service
