#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace efactura {

// A minimal indented XML writer into one buffer, for documents of known shape: elements that hold
// elements, and elements that hold text (with at most one attribute). Text is escaped; characters
// XML 1.0 cannot carry are dropped.
class XmlOut {
public:
    explicit XmlOut(QByteArray& out) : m_out(out) {}

    // `attributes` is written as given: the caller's own namespace declarations.
    void start(const char* prefix, const char* name, const char* attributes = nullptr);
    void leaf(const char* prefix, const char* name, const QString& text, const char* attribute = nullptr,
              const QString& attributeValue = {});
    void end();

private:
    void indent();
    void qualified(const char* prefix, const char* name);
    void escaped(const QString& text, bool attribute);

    QByteArray& m_out;
    QVector<QPair<const char*, const char*>> m_open;
};

} // namespace efactura
