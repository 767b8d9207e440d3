#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace core {

// Translates a window's visible captions (buttons, labels, group boxes, check boxes, tab
// pages, grid column titles and the entries of its menus) into the session's interface language, from the caption
// dictionary read afresh on every call.
class TTraducere {
public:
    struct Entry {
        QString lang;
        QString den; // trimmed, lower case
        QString denLang;
    };

    static TTraducere& shared();

    // Does nothing for a null window or when the interface language is empty.
    void Traducere(QWidget* lclForma);
    // The same with a given dictionary and language (no database).
    static void translate(QWidget* window, const QList<Entry>& dictionary, const QString& language);
    // The translation of one caption, or the caption itself.
    static QString lookup(const QString& caption, const QList<Entry>& dictionary, const QString& language);
};

// Installs the translator as the windows' activation hook.
void installTranslation();

} // namespace core
