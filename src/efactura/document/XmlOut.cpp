/*
 * Writes XML into the caller's buffer as a stream of calls. start opens an element and pushes its
 * prefix and name on m_open, leaf writes a whole text element one level deeper, and end pops the
 * last open element and closes it, so each start needs one matching end. The indentation follows
 * the depth of m_open.
 */
#include "XmlOut.h"

namespace efactura {

void XmlOut::indent() {
    m_out += '\n';
    m_out.append(2 * m_open.size(), ' ');
}

void XmlOut::qualified(const char* prefix, const char* name) {
    if (prefix) {
        m_out += prefix;
        m_out += ':';
    }
    m_out += name;
}

void XmlOut::escaped(const QString& text, bool attribute) {
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes other than tab, newline and carriage return are dropped. Every byte of a
        // multi-byte UTF-8 character is 0x80 or above, so such characters pass through whole.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            continue;
        switch (c) {
        case '&':
            m_out += "&amp;";
            break;
        case '<':
            m_out += "&lt;";
            break;
        case '>':
            m_out += "&gt;";
            break;
        case '"':
            if (attribute) {
                m_out += "&quot;";
                break;
            }
            [[fallthrough]];
        default:
            m_out += c;
        }
    }
}

void XmlOut::start(const char* prefix, const char* name, const char* attributes) {
    if (!m_open.isEmpty())
        indent();
    m_out += '<';
    qualified(prefix, name);
    if (attributes) {
        m_out += ' ';
        m_out += attributes;
    }
    m_out += '>';
    // Only the pointers are kept until end(), so prefix and name must outlive the element, as
    // string literals do.
    m_open.append(qMakePair(prefix, name));
}

void XmlOut::leaf(const char* prefix, const char* name, const QString& text, const char* attribute,
                  const QString& attributeValue) {
    indent();
    m_out += '<';
    qualified(prefix, name);
    if (attribute) {
        m_out += ' ';
        m_out += attribute;
        m_out += "=\"";
        escaped(attributeValue, true);
        m_out += '"';
    }
    m_out += '>';
    escaped(text, false);
    m_out += "</";
    qualified(prefix, name);
    m_out += '>';
}

void XmlOut::end() {
    const auto [prefix, name] = m_open.takeLast();
    indent();
    m_out += "</";
    qualified(prefix, name);
    m_out += '>';
}

} // namespace efactura
