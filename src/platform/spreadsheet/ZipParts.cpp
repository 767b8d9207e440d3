/*
 * Opens a zip package held in memory through liborcus and reads its parts by name, turns
 * relationship targets into part names, and gives the XML handlers attribute lookup and number
 * parsing. The archive reads through the stream object, and both live as long as the ZipParts.
 */
#include "ZipParts.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <charconv>
#include <cmath>

namespace platform {

ZipParts::ZipParts(std::string_view bytes)
    : m_stream(std::make_unique<orcus::zip_archive_stream_blob>(
          reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())),
      m_archive(std::make_unique<orcus::zip_archive>(m_stream.get())) {
    m_archive->load();
}

// Defined here, where the liborcus types are complete, so the unique_ptr members can be destroyed.
ZipParts::~ZipParts() = default;

std::vector<unsigned char> ZipParts::read(const std::string& name) const {
    std::vector<unsigned char> bytes;
    // An empty name or a missing part gives an empty vector, and clearing keeps the result empty
    // when the read fails.
    if (!name.empty() && !m_archive->read_file_entry(name, bytes))
        bytes.clear();
    return bytes;
}

std::string ZipParts::folderOf(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string ZipParts::resolve(const std::string& folder, std::string_view target) {
    std::vector<std::string_view> parts;
    // From "xl/", "../media/b.png" joins to "xl/../media/b.png" and folds to "media/b.png". A
    // leading '/' drops the folder, so "/xl/a.xml" gives "xl/a.xml".
    std::string base = target.starts_with('/') ? std::string() : folder;
    std::string_view rest = target;
    while (rest.starts_with('/'))
        rest.remove_prefix(1);
    const std::string joined = base + std::string(rest);
    std::string_view path = joined;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view piece = path.substr(0, slash);
        // A '..' above the root is dropped rather than failing; empty pieces and '.' vanish.
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    std::string out;
    for (const std::string_view piece : parts) {
        if (!out.empty())
            out += '/';
        out += piece;
    }
    return out;
}

std::string_view XmlHandler::attribute(std::string_view ns, std::string_view name) const {
    for (std::size_t i = 0; i < m_attributeCount; ++i) {
        const Attribute& a = m_attributes[i];
        if (a.name == name && a.ns == ns)
            return a.value;
    }
    return {};
}

bool parseNumber(std::string_view text, double& value) {
    // from_chars takes no leading '+', so it is stripped along with the spaces.
    while (!text.empty() && (text.front() == ' ' || text.front() == '+'))
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be consumed, and infinities or NaN that from_chars would read
    // are refused.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool parseIndex(std::string_view text, long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // There is no trimming here, so " 3" or "3 " fails.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

} // namespace platform
