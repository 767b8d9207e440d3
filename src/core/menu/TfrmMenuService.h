#pragma once

#include "MenuTree.h"

#include <QWidget>

#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class QLabel;

namespace core {

// The main window: the issuer's menu tree for the application; a click opens the working
// window bound to the node's key. Closing it closes the connections and ends the program.
class TfrmMenuService : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kVersion = "ZELTOw Service XE v.23.06.2020 09:30";
    static constexpr const char* kApplication = "Ruvazur Uvar";

    explicit TfrmMenuService(QWidget* parent = nullptr);
    ~TfrmMenuService() override;

    QTreeWidget* tree() const { return m_tree; }
    // Acts on a node key as a click on a node with that key would.
    void dispatch(const QString& key);
    // Selects the item and dispatches on it (what a click, expand or collapse does).
    void activateItem(QTreeWidgetItem* item);

    // The keys the dispatch table knows.
    static QStringList dispatchKeys();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTree();
    void addItems(QTreeWidgetItem* parentItem, const MenuNode& node);

    QLabel* m_version = nullptr;
    QTreeWidget* m_tree = nullptr;
};

// Prefixes the caption of every window that becomes active with the database name in
// upper case, once.
void applyCaptionPrefix(QWidget* window, const QString& databaseName);
void installCaptionHook();

} // namespace core
