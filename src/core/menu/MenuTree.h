#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QSqlRecord;

namespace core {

// One row of the menu query: captions and keys of up to four levels (empty past the path's end).
struct MenuPathRow {
    QString caption[4];
    QString key[4];
    static MenuPathRow fromRecord(const QSqlRecord& r);
};

// A node of the menu tree; `key` is the untranslated node key used for dispatch.
struct MenuNode {
    QString caption;
    QString key;
    MenuNode* parent = nullptr;
    std::vector<std::unique_ptr<MenuNode>> children;

    MenuNode* addChild(const QString& caption, const QString& key);
};

// Builds the tree from the menu query's rows in query order. A row that continues the
// current top node places each of its captions through a lookup by caption over the whole
// tree, so equal captions under one top node share one node.
std::unique_ptr<MenuNode> buildMenuTree(const QList<MenuPathRow>& rows);

// The first node in tree order (depth first, all levels) with this caption.
MenuNode* findByCaption(MenuNode* root, const QString& caption);

} // namespace core
