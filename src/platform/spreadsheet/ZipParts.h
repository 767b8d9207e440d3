#pragma once

// The parts of an .xlsx or .ods package, read through liborcus's zip reader, and their XML,
// read by XmlScanner. The cells are taken from the XML here rather than through liborcus's spreadsheet
// importers, which pass over inline strings, parts named by absolute paths, repeated rows and
// the results of text formulas.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orcus {
class zip_archive;
class zip_archive_stream;
} // namespace orcus

namespace platform {

class ZipParts {
public:
    explicit ZipParts(std::string_view bytes);
    ~ZipParts();

    // The part's bytes; empty when the package has no such part.
    std::vector<unsigned char> read(const std::string& name) const;

    // The folder of a part ("xl/" for "xl/workbook.xml").
    static std::string folderOf(const std::string& part);
    // The part a relationship names from a part in `folder`: absolute ("/xl/worksheets/a.xml")
    // or relative ("worksheets/a.xml", "../media/b.png").
    static std::string resolve(const std::string& folder, std::string_view target);

private:
    std::unique_ptr<orcus::zip_archive_stream> m_stream;
    std::unique_ptr<orcus::zip_archive> m_archive;
};

// A handler of one XML part's events: elements by namespace and local name, with their
// attributes, and the text between them as it comes (possibly in pieces).
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view ns, std::string_view name) = 0;
    virtual void end(std::string_view ns, std::string_view name) = 0;
    virtual void text(std::string_view) {}

    // An attribute of the element just started; empty when it has none of that name.
    std::string_view attribute(std::string_view ns, std::string_view name) const;

private:
    friend class XmlScanner;
    struct Attribute {
        std::string_view ns;
        std::string_view name;
        std::string_view value;
    };
    std::vector<Attribute> m_attributes;
    std::size_t m_attributeCount = 0;
};

void parseXml(std::vector<unsigned char> xml, XmlHandler& handler);

// A number's or an index's text in a part ("12", "-0.5", "1E-3"); false when it is none.
bool parseNumber(std::string_view text, double& value);
bool parseIndex(std::string_view text, long long& value);

} // namespace platform
