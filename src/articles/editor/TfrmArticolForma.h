#pragma once

#include "platform/ui/Window.h"

#include <QMap>

#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Dataset;
class RecordNavigator;
} // namespace platform

namespace articles {

class ArticleLabels;
class ColourSwatch;

// The article editor: every column of one article, its prices recalculated as the user leaves
// a price field, its barcode, picture and labels, and the windows that hang on it. Its article
// dataset is the program's current article: the article list loads the picked article into
// it, and the estimate and service-order windows read the chosen article from it.
//
// Windows of one article (the satellites) are shown on the current article after it is saved:
// the window's "articol" property names it, and a window of the list family has the
// "articol" parameter of its rows bound to it before it is shown.
class TfrmArticolForma : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmArticolForma(QWidget* parent = nullptr);
    ~TfrmArticolForma() override;

    platform::Dataset* dsArticol() const { return m_article; }
    platform::RecordNavigator* navigator() const { return m_navigator; }

    // Closes the article, points it at one name (an empty name finds none, so that the user
    // can add an article) and opens it; `writable` sets the lock mode when given, otherwise
    // the current one is kept. False (the reason shown) when the article cannot be read, or
    // when the article being edited cannot be saved first (it then stays loaded and in edit).
    bool loadArticle(const QString& articol, std::optional<bool> writable = std::nullopt);

    // The field of a column (its object name is the column's name).
    QWidget* field(const QString& column) const { return m_fields.value(column); }
    // A button or caption of the window by its caption ("Genereaza ", "&Calcul", "Limba"...).
    QPushButton* button(const QString& caption) const;
    QGroupBox* pricesGroup() const { return m_prices; }
    QLabel* colourSwatch() const;
    QLabel* picture() const { return m_picture; }

    // The field of a price column was left: the rules it fires, while the row is being edited.
    void leftField(const QString& column);
    void calcul();              // "&Calcul"
    void genereaza();           // "Genereaza "
    void copiere();             // "Copiere"
    void preluareDinCatalog();  // "Preluare din catalog"
    void query();               // "Query"
    void afiseaza();            // "Afiseaza": the picture of "Cod Imagine"
    void printCodBare();        // "Print Cod_bare"
    void printEticheta();       // "Print Eticheta"
    void printThroughService(); // "PrintCodB" and "PrintEticheta"
    // A satellite window on the current article, after the article is saved.
    void openSatellite(const QString& windowName, bool modal);
    const ArticleLabels& labels() const { return *m_labels; }

protected:
    void onShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildDatasets();
    QWidget* buildTop();
    QWidget* buildFlags();
    QWidget* buildGroups();
    QWidget* buildButtons();
    QWidget* edit(const QString& column, QWidget* parent);
    void pick(const QString& windowName, const QList<QPair<QString, QString>>& copy);
    void pickAccount(const QString& syntheticColumn, const QString& analyticColumn);
    void pickProducer();
    void applyPriceRight();
    void updateSwatch(bool report);
    void copyAnimalDetails(const QString& articol);
    QPushButton* addButton(const QString& caption, std::function<void()> action, QWidget* parent);

    platform::Dataset* m_article = nullptr;
    platform::Dataset* m_copySource = nullptr;
    platform::Dataset* m_animalSource = nullptr;
    platform::RecordNavigator* m_navigator = nullptr;
    QMap<QString, QWidget*> m_fields;
    QMap<QString, QPushButton*> m_buttons;
    QList<QWidget*> m_priceRightWidgets; // shown only with the price-policy right
    QGroupBox* m_prices = nullptr;
    ColourSwatch* m_swatch = nullptr;
    QLabel* m_picture = nullptr;
    std::unique_ptr<ArticleLabels> m_labels;
    bool m_copyPending = false; // the animal details of the copy's source wait for its first save
};

} // namespace articles
