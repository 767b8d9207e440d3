// A part's XML read in one pass over its bytes, with its namespaces: a sheet of a million
// cells is mostly tags and short values, and a general parser spends more on them than the
// cells' own reading. Entities beyond the five predefined ones and character references are
// refused, so a document type cannot make a part grow.
#include "ZipParts.h"

#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

const std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where a tag's or an attribute's name ends.
bool endsName(char c) {
    // Besides space and the end of a tag, '=' and both quotes stop a name, so name="v" splits into
    // its name and value even without spaces.
    return isSpace(c) || c == '>' || c == '/' || c == '=' || c == '<' || c == '"' || c == '\'';
}

// "x:c" gives the prefix "x"; a name with no colon gives an empty prefix. localOf gives "c", or
// the whole name.
std::string_view prefixOf(std::string_view qname) {
    const auto colon = qname.find(':');
    return colon == std::string_view::npos ? std::string_view() : qname.substr(0, colon);
}

std::string_view localOf(std::string_view qname) {
    const auto colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

// Encodes a code point as UTF-8 in one to four bytes: 0xE9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Reads with one cursor, m_at. The views it gives the handler point into the scanned bytes or into
// buffers that later tags and text reuse.
class XmlScanner {
public:
    // Only pointers are kept, so the bytes behind xml must outlive run().
    XmlScanner(std::string_view xml, XmlHandler& handler)
        : m_begin(xml.data()), m_at(xml.data()), m_end(xml.data() + xml.size()), m_handler(handler) {}

    // Skips a UTF-8 byte order mark, then alternates between the text up to the next '<' and the
    // markup after it. Text outside every element goes unreported, while CDATA there fails.
    void run() {
        if (m_end - m_at >= 3 && std::memcmp(m_at, "\xEF\xBB\xBF", 3) == 0)
            m_at += 3;
        while (m_at < m_end) {
            const auto* lt = static_cast<const char*>(std::memchr(m_at, '<', std::size_t(m_end - m_at)));
            const char* stop = lt ? lt : m_end;
            if (stop > m_at && !m_open.empty())
                text({m_at, std::size_t(stop - m_at)});
            if (!lt)
                break;
            m_at = lt + 1;
            markup();
        }
        // A part that ends inside an element, or that has no element at all, is refused. An empty
        // part never gets here, because parseXml returns first.
        if (!m_open.empty() || !m_seenRoot)
            fail("se termina inainte de sfarsitul documentului");
    }

private:
    // depth is the count of open elements once the declaring element has been pushed, so closing
    // that element removes exactly its own declarations.
    struct Binding {
        std::string_view prefix;
        std::string uri;
        std::size_t depth;
    };
    struct RawAttribute {
        std::string_view qname;
        std::string_view value;
    };

    [[noreturn]] void fail(const char* why) const {
        throw std::runtime_error("XML invalid la octetul " + std::to_string(m_at - m_begin) + ": " + why);
    }

    bool next(std::string_view s) const {
        return std::size_t(m_end - m_at) >= s.size() && std::memcmp(m_at, s.data(), s.size()) == 0;
    }

    // Moves past `token`, failing when the part ends first; what came before it.
    std::string_view through(std::string_view token) {
        const std::string_view rest(m_at, std::size_t(m_end - m_at));
        const auto found = rest.find(token);
        if (found == std::string_view::npos) {
            // Moving to the end first makes the error report the part's length as the offset.
            m_at = m_end;
            fail("constructie neterminata");
        }
        m_at += found + token.size();
        return rest.substr(0, found);
    }

    // Entered with the cursor just past '<'. Each branch leaves the cursor past the construct it
    // read.
    void markup() {
        if (m_at >= m_end)
            fail("'<' la sfarsit");
        if (*m_at == '/') {
            endTag();
        } else if (*m_at == '?') {
            through("?>");
        } else if (next("!--")) {
            through("-->");
        } else if (next("![CDATA[")) {
            // Eight is the length of "![CDATA["; the data goes out as it stands, with no reference
            // decoding.
            m_at += 8;
            const std::string_view data = through("]]>");
            if (m_open.empty())
                fail("text in afara elementelor");
            if (!data.empty())
                m_handler.text(data);
        } else if (next("!DOCTYPE")) {
            doctype();
        } else {
            startTag();
        }
    }

    // A document type is passed over, its internal subset too; its entities are not taken.
    void doctype() {
        if (m_seenRoot)
            fail("tip de document dupa element");
        while (m_at < m_end && *m_at != '>' && *m_at != '[')
            ++m_at;
        // An internal subset is skipped up to its first ']', then the declaration up to '>'.
        if (m_at < m_end && *m_at == '[')
            through("]");
        through(">");
    }

    // An empty name, as in "< a>", fails.
    std::string_view name() {
        const char* from = m_at;
        while (m_at < m_end && !endsName(*m_at))
            ++m_at;
        if (m_at == from)
            fail("nume lipsa");
        return {from, std::size_t(m_at - from)};
    }

    void skipSpaces() {
        while (m_at < m_end && isSpace(*m_at))
            ++m_at;
        if (m_at == m_end)
            fail("eticheta neterminata");
    }

    // Attributes are collected raw first, because an xmlns declaration on this element applies to
    // the element's own name and to its other attributes.
    void startTag() {
        if (m_seenRoot && m_open.empty())
            fail("al doilea element radacina");
        const std::string_view qname = name();
        m_raw.clear();
        bool empty = false;
        for (;;) {
            skipSpaces();
            if (*m_at == '>') {
                ++m_at;
                break;
            }
            if (*m_at == '/') {
                ++m_at;
                if (m_at == m_end || *m_at != '>')
                    fail("'/' fara '>'");
                ++m_at;
                empty = true;
                break;
            }
            const std::string_view attribute = name();
            skipSpaces();
            if (*m_at != '=')
                fail("atribut fara '='");
            ++m_at;
            skipSpaces();
            if (*m_at != '"' && *m_at != '\'')
                fail("valoare fara ghilimele");
            const char quote = *m_at++;
            const auto* close = static_cast<const char*>(std::memchr(m_at, quote, std::size_t(m_end - m_at)));
            if (!close)
                fail("valoare neterminata");
            m_raw.push_back({attribute, {m_at, std::size_t(close - m_at)}});
            m_at = close + 1;
        }
        m_seenRoot = true;
        m_open.push_back(qname);
        bindNamespaces();
        giveAttributes();
        m_handler.start(namespaceOf(prefixOf(qname)), localOf(qname));
        // Attributes can be read through attribute() only while start() runs; afterwards the count
        // is zero.
        m_handler.m_attributeCount = 0;
        // A self-closing tag reports end() at once, with the same bindings in scope.
        if (empty)
            closeElement();
    }

    // xmlns="..." binds the default namespace under an empty prefix and xmlns:p="..." binds p. The
    // values are copied because decoded ones live in reused buffers.
    void bindNamespaces() {
        for (const RawAttribute& a : m_raw) {
            if (a.qname == "xmlns")
                m_bindings.push_back({{}, std::string(value(a.value)), m_open.size()});
            else if (a.qname.starts_with("xmlns:"))
                m_bindings.push_back({a.qname.substr(6), std::string(value(a.value)), m_open.size()});
        }
    }

    void giveAttributes() {
        // The handler's list only grows and its entries are overwritten, so a tag with few
        // attributes after a larger one needs no allocation.
        auto& list = m_handler.m_attributes;
        std::size_t count = 0;
        m_decodedUsed = 0;
        for (const RawAttribute& a : m_raw) {
            if (a.qname == "xmlns" || a.qname.starts_with("xmlns:"))
                continue;
            if (count == list.size())
                list.emplace_back();
            const std::string_view prefix = prefixOf(a.qname);
            // An unprefixed attribute has no namespace, even when a default namespace is bound.
            list[count++] = {prefix.empty() ? std::string_view() : namespaceOf(prefix), localOf(a.qname),
                             value(a.value)};
        }
        m_handler.m_attributeCount = count;
    }

    // An attribute's value with its references replaced, kept until the next tag.
    std::string_view value(std::string_view raw) {
        if (raw.find('&') == std::string_view::npos)
            return raw;
        // The buffers sit in a deque, so adding one leaves the earlier decoded values of the same
        // tag where they are.
        if (m_decodedUsed == m_decoded.size())
            m_decoded.emplace_back();
        std::string& out = m_decoded[m_decodedUsed++];
        out.clear();
        decode(raw, out);
        return out;
    }

    // A prefix's namespace in the scope of the open elements; none for an unknown prefix.
    std::string_view namespaceOf(std::string_view prefix) const {
        // The newest bindings are searched first, so an inner declaration hides an outer one. The
        // empty prefix finds the default namespace, and xmlns="" gives an empty one.
        for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it)
            if (it->prefix == prefix)
                return it->uri;
        // The xml prefix needs no declaration. Any other unbound prefix gives an empty namespace
        // rather than an error.
        return prefix == "xml" ? kXmlNamespace : std::string_view();
    }

    void endTag() {
        ++m_at;
        const std::string_view qname = name();
        while (m_at < m_end && isSpace(*m_at))
            ++m_at;
        if (m_at == m_end || *m_at != '>')
            fail("eticheta de sfarsit neterminata");
        ++m_at;
        // The closing name must equal the open qualified name byte for byte, prefix included.
        if (m_open.empty() || m_open.back() != qname)
            fail("eticheta de sfarsit fara pereche");
        closeElement();
    }

    void closeElement() {
        const std::string_view qname = m_open.back();
        // end() is called before this element's bindings are popped, so its name resolves as it
        // did at start().
        m_handler.end(namespaceOf(prefixOf(qname)), localOf(qname));
        while (!m_bindings.empty() && m_bindings.back().depth == m_open.size())
            m_bindings.pop_back();
        m_open.pop_back();
    }

    void text(std::string_view raw) {
        // Text without '&' is passed as a slice of the part. Decoded text goes through m_text,
        // which the next decoded text overwrites.
        if (raw.find('&') == std::string_view::npos) {
            m_handler.text(raw);
            return;
        }
        m_text.clear();
        decode(raw, m_text);
        m_handler.text(m_text);
    }

    void decode(std::string_view raw, std::string& out) const {
        for (;;) {
            const auto amp = raw.find('&');
            out.append(raw.substr(0, amp));
            if (amp == std::string_view::npos)
                return;
            const auto semicolon = raw.find(';', amp);
            // More than eleven characters between '&' and ';' is refused. For example, "a&lt;b"
            // yields "a<b".
            if (semicolon == std::string_view::npos || semicolon - amp > 12)
                fail("referinta neterminata");
            reference(raw.substr(amp + 1, semicolon - amp - 1), out);
            raw.remove_prefix(semicolon + 1);
        }
    }

    // Only the five predefined entities and character references are known; any other name fails,
    // since the document type's entities are never read.
    void reference(std::string_view ref, std::string& out) const {
        if (ref == "lt")
            out += '<';
        else if (ref == "gt")
            out += '>';
        else if (ref == "amp")
            out += '&';
        else if (ref == "quot")
            out += '"';
        else if (ref == "apos")
            out += '\'';
        else if (ref.size() > 1 && ref[0] == '#')
            appendUtf8(out, characterOf(ref.substr(1)));
        else
            fail("entitate necunoscuta");
    }

    unsigned long characterOf(std::string_view digits) const {
        // "#65" reads as decimal 65 and "#x41" as hex 65. An upper-case X is not taken as the hex
        // mark, so "#X41" fails on the X.
        const bool hex = digits.starts_with('x');
        if (hex)
            digits.remove_prefix(1);
        unsigned long cp = 0;
        for (const char c : digits) {
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                d = (c | 0x20) - 'a' + 10;
            if (d < 0)
                fail("referinta de caracter invalida");
            cp = cp * (hex ? 16 : 10) + unsigned(d);
        }
        if (digits.empty() || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            fail("referinta de caracter invalida");
        return cp;
    }

    const char* m_begin;
    const char* m_at;
    const char* m_end;
    XmlHandler& m_handler;
    bool m_seenRoot = false;
    std::vector<std::string_view> m_open;
    std::vector<Binding> m_bindings;
    std::vector<RawAttribute> m_raw;
    std::deque<std::string> m_decoded;
    std::size_t m_decodedUsed = 0;
    std::string m_text;
};

// The bytes are owned here for the whole scan, so the views the scanner hands out stay valid
// during it. An empty part produces no events and no error.
void parseXml(std::vector<unsigned char> xml, XmlHandler& handler) {
    if (xml.empty())
        return;
    XmlScanner(std::string_view(reinterpret_cast<const char*>(xml.data()), xml.size()), handler).run();
}

} // namespace platform
