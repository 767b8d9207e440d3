#pragma once

#include "platform/ui/Window.h"

#include <QDate>
#include <QVariant>

class QLabel;
class QMenu;

namespace platform {
class DataGrid;
class Dataset;
class RecordNavigator;
} // namespace platform

namespace service {

// The editor of one repair estimate: header (doc), vehicle and insurance extension
// (doc_devauto), material and labour lines (doc_poz), with printing, the follow-up documents
// and the labour-line split. Opened modally by the estimate search window on one estimate.
class TfrmDevize_Auto : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmDevize_Auto(QWidget* parent = nullptr);

    platform::Dataset* dsDoc() const { return m_doc; }
    platform::Dataset* dsDocDevauto() const { return m_ext; }
    platform::Dataset* dsMat() const { return m_mat; }
    platform::Dataset* dsManop() const { return m_manop; }
    platform::Dataset* dsVehicul() const { return m_vehicle; }
    platform::Dataset* dsPartener() const { return m_partner; }
    platform::DataGrid* gridMat() const { return m_gridMat; }
    platform::DataGrid* gridManop() const { return m_gridManop; }
    platform::RecordNavigator* navDoc() const { return m_navDoc; }
    platform::RecordNavigator* navExt() const { return m_navExt; }
    QLabel* counterDoc() const { return m_counterDoc; }
    QLabel* counterExt() const { return m_counterExt; }
    QMenu* generariMenu() const { return m_generari; }
    int lastSavedLine() const { return m_lastScv; }

    // Lifecycle step of "Editeaza": closes the datasets, points the header at one estimate
    // (an invalid date or an empty number finds none: an empty window for a new estimate) and
    // opens header, extension and lines. Errors are shown with their own text.
    void openEstimate(const QDate& dataDoc, const QString& tipDoc, const QString& nrDoc);
    // What the search window's closing does.
    void closeDatasets();

    // The header's pickers; each does nothing when its window is not built.
    void pickOrder();
    void pickPartner();
    void pickInsurer();
    void pickLocation();
    void pickWarehouse();
    // What an order chosen in the order picker brings: the header goes into edit, takes the
    // order, its customer and location, and the order code as number while the number is empty.
    static void applyOrder(platform::Dataset& header, const QVariant& comInt, const QVariant& partener,
                           const QVariant& loc);
    // An order code typed into "*Comanda" and confirmed: when it names an order, the header
    // takes it as if it had been picked.
    void typedOrder();

    // Material lines: the "..." of scv (stock), articol (article list or the customer's price
    // list) and um; pricing through o_pos_proceseaza_pret.
    void pickMaterialFromStock();
    void pickMaterialArticle();
    void pickMaterialUnit();
    void priceMaterial(const QString& articol);

    // Labour lines: the operation pick and the values an operation brings (standard time,
    // list price, unit, then the insurer's tariff); the tariff step on its own.
    void pickOperation();
    struct Operation {
        QString articol;
        QVariant pretVanzLei, um, timpUnitar;
        QString grupaArticol;
    };
    // The operation's row of the article table; nullopt when no article has that code.
    static std::optional<Operation> readOperation(const QString& articol);
    void applyOperation(const Operation& operation);
    // The insurer's tariff for an operation type on the order's vehicle, written into the
    // current labour line's pret; 0 when the insurer, vehicle, model or tariff row is missing.
    void fetchTariff(const QString& tipOperatie);
    void pickWorkshop();
    void pickCrew();

    // "Listare Deviz" (the project's default report) and "Print Deviz" (template choice).
    void listareDeviz();
    void printDeviz();
    // "Generari" entries.
    void bonDeConsum();
    void facturaClient();
    // "DetaliuManopera": the split window on the current labour line.
    void detaliuManopera();
    // "Cautare": back to the search window.
    void cautare();

protected:
    void onShow() override;

private:
    void buildDatasets();
    QWidget* buildHeaderPanel();
    QWidget* buildLinesPanel();
    void newHeaderDefaults(platform::Dataset& ds);
    bool beforeHeaderPost(platform::Dataset& ds);
    void afterHeaderPost(platform::Dataset& ds);
    void setupLineDataset(platform::Dataset* ds);
    void reselectSavedLine(platform::Dataset& ds);
    void print(bool chooseTemplate);
    bool linesSaved();
    bool headerSaved();
    bool headerSavedForExtension();
    bool clientPolicy() const;
    bool customerHasPrices(const QString& partener);
    void applyCustomerPrice(const QString& articol, const QVariant& price);
    void typedCustomerArticle(const QString& articol);
    void typedArticle(platform::Dataset& ds, bool labour);
    static std::optional<bool> isOperation(const QString& articol);
    bool articleOfItsGrid(platform::Dataset& line, bool labour);

    platform::Dataset* m_doc = nullptr;
    platform::Dataset* m_ext = nullptr;
    platform::Dataset* m_mat = nullptr;
    platform::Dataset* m_manop = nullptr;
    platform::Dataset* m_vehicle = nullptr;
    platform::Dataset* m_issuer = nullptr;
    platform::Dataset* m_partner = nullptr;
    platform::Dataset* m_model = nullptr;
    platform::Dataset* m_tariff = nullptr;
    platform::DataGrid* m_gridMat = nullptr;
    platform::DataGrid* m_gridManop = nullptr;
    platform::RecordNavigator* m_navDoc = nullptr;
    platform::RecordNavigator* m_navExt = nullptr;
    QLabel* m_counterDoc = nullptr;
    QLabel* m_counterExt = nullptr;
    QWidget* m_headerPanel = nullptr;
    QMenu* m_generari = nullptr;
    int m_lastScv = 0;
    bool m_applying = false;   // a pick is writing the line: typed-code handling stays out
    bool m_justOpened = false; // openEstimate has just read everything: the first show keeps it
};

} // namespace service
