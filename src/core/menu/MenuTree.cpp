/*
 * Turns the menu query's rows, each a path of up to four captions with their keys, into a tree of
 * MenuNode objects. Each node owns its children through unique_ptr and points back at its parent.
 * buildMenuTree reads the rows in order; findByCaption searches the whole tree depth first.
 */
#include "MenuTree.h"

#include <QSqlRecord>
#include <QVariant>

namespace core {

// A level the path does not reach reads as an empty caption and key.
MenuPathRow MenuPathRow::fromRecord(const QSqlRecord& r) {
    static const char* captions[4] = {"nod_1", "nod_2", "nod_3", "nod_4"};
    static const char* keys[4] = {"id_traducere", "id_traducere_1", "id_traducere_2", "id_traducere_3"};
    MenuPathRow row;
    for (int level = 0; level < 4; ++level) {
        row.caption[level] = r.value(captions[level]).toString();
        row.key[level] = r.value(keys[level]).toString();
    }
    return row;
}

MenuNode* MenuNode::addChild(const QString& caption, const QString& key) {
    auto node = std::make_unique<MenuNode>();
    node->caption = caption;
    node->key = key;
    node->parent = this;
    children.push_back(std::move(node));
    return children.back().get();
}

// Pre-order search: a child is tested before its own subtree, and the root itself is never
// compared.
MenuNode* findByCaption(MenuNode* root, const QString& caption) {
    for (const auto& child : root->children) {
        if (child->caption == caption)
            return child.get();
        if (MenuNode* found = findByCaption(child.get(), caption))
            return found;
    }
    return nullptr;
}

std::unique_ptr<MenuNode> buildMenuTree(const QList<MenuPathRow>& rows) {
    auto root = std::make_unique<MenuNode>();
    QString topCaption;
    MenuNode* parent = nullptr;
    bool first = true;
    for (const MenuPathRow& row : rows) {
        // A top caption different from the previous row's starts a new top node and chains the
        // rest of the path under it without lookups. A top caption that comes back after another
        // one therefore gets a second top node.
        if (first || row.caption[0] != topCaption) {
            first = false;
            parent = root->addChild(row.caption[0], row.key[0]);
            topCaption = row.caption[0];
            for (int level = 1; level < 4; ++level)
                if (!row.caption[level].isEmpty())
                    parent = parent->addChild(row.caption[level], row.key[level]);
            continue;
        }
        // For rows (A, B) then (A, C): level 0 finds A, C is not found and is added under A. A
        // caption found anywhere in the tree is reused.
        for (int level = 0; level < 4; ++level) {
            if (row.caption[level].isEmpty())
                continue;
            MenuNode* found = findByCaption(root.get(), row.caption[level]);
            parent = found ? found : parent->addChild(row.caption[level], row.key[level]);
        }
    }
    return root;
}

} // namespace core
