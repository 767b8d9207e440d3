/*
 * Translates the captions of a window's objects through a dictionary of (language, trimmed
 * lower-case caption, translation) entries. Traducere reads the dictionary from the database on
 * every call. translate walks all descendants, and translateObject picks by type which text to
 * replace. installTranslation hands Traducere to platform::Window as its translator. A database
 * error is shown, and the window keeps its captions.
 */
#include "TTraducere.h"

#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

namespace core {

namespace {

void translateHeaders(QAbstractItemView* view, const QList<TTraducere::Entry>& dict, const QString& lang) {
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    // Only horizontal headers are looked at. A header is written back only when lookup found a
    // different text, so untranslated columns leave the model untouched.
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString text = model->headerData(c, Qt::Horizontal).toString();
        const QString translated = TTraducere::lookup(text, dict, lang);
        if (translated != text)
            model->setHeaderData(c, Qt::Horizontal, translated);
    }
}

void translateObject(QObject* o, const QList<TTraducere::Entry>& dict, const QString& lang) {
    if (platform::isData(o))
        return;
    if (auto* action = qobject_cast<QAction*>(o)) { // menu entries, a submenu's title among them
        // Separators and empty actions are skipped. Any other action's text is replaced, including
        // the titles of submenus.
        if (!action->isSeparator() && !action->text().isEmpty())
            action->setText(TTraducere::lookup(action->text(), dict, lang));
    } else if (auto* button = qobject_cast<QAbstractButton*>(o)) { // push, tool, check and radio buttons
        button->setText(TTraducere::lookup(button->text(), dict, lang));
    } else if (auto* view = qobject_cast<QTableView*>(o)) {
        translateHeaders(view, dict, lang);
    } else if (auto* tree = qobject_cast<QTreeView*>(o)) {
        if (!tree->isHeaderHidden())
            translateHeaders(tree, dict, lang);
    } else if (auto* label = qobject_cast<QLabel*>(o)) {
        label->setText(TTraducere::lookup(label->text(), dict, lang));
    } else if (auto* group = qobject_cast<QGroupBox*>(o)) {
        group->setTitle(TTraducere::lookup(group->title(), dict, lang));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, TTraducere::lookup(tabs->tabText(i), dict, lang));
    }
}

QList<TTraducere::Entry> readDictionary() {
    QList<TTraducere::Entry> out;
    // Each row becomes one Entry; the order of the rows decides which entry wins for a duplicated
    // caption.
    for (const QSqlRecord& r : dmZelto().dsTraducerePg())
        out.append({sql::textValue(r, "lang"), sql::textValue(r, "den"), sql::textValue(r, "den_lang")});
    return out;
}

} // namespace

TTraducere& TTraducere::shared() {
    static TTraducere instance;
    return instance;
}

QString TTraducere::lookup(const QString& caption, const QList<Entry>& dictionary, const QString& language) {
    // The caption is trimmed and lower-cased to match den. For example, " Salvare " looks up
    // "salvare". The first entry with the same language and key wins. With no match, the original,
    // untrimmed caption is returned.
    const QString key = caption.trimmed().toLower();
    for (const Entry& e : dictionary)
        if (e.lang == language && e.den == key)
            return e.denLang;
    return caption;
}

void TTraducere::translate(QWidget* window, const QList<Entry>& dictionary, const QString& language) {
    if (!window)
        return;
    // Owned components in creation order.
    for (QObject* o : window->findChildren<QObject*>())
        translateObject(o, dictionary, language);
}

void TTraducere::Traducere(QWidget* lclForma) {
    const QString language = session().interfaceLanguage;
    // An empty language also avoids reading the dictionary at all.
    if (!lclForma || language.isEmpty())
        return;
    try {
        translate(lclForma, readDictionary(), language);
    } catch (const DbError& e) {
        platform::ui().error(e.text());
    }
}

void installTranslation() {
    platform::Window::setTranslator([](QWidget* w) { TTraducere::shared().Traducere(w); });
}

} // namespace core
