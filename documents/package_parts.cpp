/*
 * Turns XML lists and numbered names in an already read package into vectors and maps. The XML
 * lookups fetch a part's bytes from CPackage, run ReadXml over them with a handler that gathers
 * matching start tags, and return what it gathered. A missing part and one that fails to parse
 * both give an empty result, and the parser's reason is dropped. CPackage::Read must have run
 * first with a filter that accepts the parts asked for, including the .rels files.
 */
#include "documents/package_parts.h"

#include <algorithm>
#include <cctype>

#include "documents/xml_reader.h"

namespace {

// Collects attribute values of one element name: `key` (may be empty)
// and `value` of each such element that has them.
class CListedValues : public IXmlHandler {
public:
    // The names are kept as views, so the strings behind them must outlive the parse.
    CListedValues(std::string_view element, std::string_view key, std::string_view value)
        : m_element(element), m_key(key), m_value(value) {}

    void StartElement(std::string_view name, const char** attributes) override {
        if (name != m_element) return;
        // An empty key name stands for "no key needed": key is then "" and not null, so the
        // element is taken on its value alone. ListedValues relies on this.
        const char* key = m_key.empty() ? "" : XmlAttribute(attributes, m_key);
        const char* value = XmlAttribute(attributes, m_value);
        if (key != nullptr && value != nullptr) values.emplace_back(key, value);
    }
    void EndElement(std::string_view) override {}
    void Text(std::string_view) override {}

    std::vector<std::pair<std::string, std::string>> values;

private:
    std::string_view m_element;
    std::string_view m_key;
    std::string_view m_value;
};

std::vector<std::pair<std::string, std::string>> Listed(const CPackage& package, const std::string& part,
                                                        std::string_view element, std::string_view key,
                                                        std::string_view value) {
    const std::string* xml = package.Part(part);
    CListedValues handler(element, key, value);
    std::string error;
    // Elements gathered before a syntax error are thrown away too, so a result is never a partial
    // list.
    if (xml == nullptr || !ReadXml(*xml, handler, error)) return {};
    return handler.values;
}

class CRelationships : public IXmlHandler {
public:
    explicit CRelationships(std::string folder) : m_folder(std::move(folder)) {}

    void StartElement(std::string_view name, const char** attributes) override {
        if (name != "Relationship") return;
        const char* id = XmlAttribute(attributes, "Id");
        const char* target = XmlAttribute(attributes, "Target");
        const char* type = XmlAttribute(attributes, "Type");
        const char* mode = XmlAttribute(attributes, "TargetMode");
        // An external target lies outside the package, so resolving it as a part name would be
        // meaningless.
        if (id == nullptr || target == nullptr || (mode != nullptr && std::string_view(mode) == "External")) return;
        // A repeated Id keeps the last entry. From "ppt/slides/", the target "../media/a.png"
        // becomes "ppt/media/a.png".
        relationships[id] = CRelationship{ResolvePartName(m_folder, target), type != nullptr ? type : ""};
    }
    void EndElement(std::string_view) override {}
    void Text(std::string_view) override {}

    std::map<std::string, CRelationship> relationships;

private:
    std::string m_folder;
};

}  // namespace

std::map<std::string, CRelationship> PartRelationships(const CPackage& package, const std::string& part) {
    const std::string folder = PartFolder(part);
    // The folder keeps its slash, so a part at the root, "a.xml", gives "_rels/a.xml.rels".
    const std::string* xml = package.Part(folder + "_rels/" + part.substr(folder.size()) + ".rels");
    CRelationships handler(folder);
    std::string error;
    if (xml == nullptr || !ReadXml(*xml, handler, error)) return {};
    return handler.relationships;
}

std::vector<std::string> NumberedParts(const CPackage& package, std::string_view prefix, std::string_view suffix) {
    std::vector<std::pair<unsigned long, std::string>> numbered;
    for (const auto& [name, bytes] : package.Parts()) {
        std::string_view n(name);
        // The size test demands at least one character between prefix and suffix and keeps the
        // subtraction below from wrapping: "header.xml" is 6 + 4 characters long and is passed
        // over.
        if (n.size() <= prefix.size() + suffix.size() || !n.starts_with(prefix) || !n.ends_with(suffix)) continue;
        const std::string_view digits = n.substr(prefix.size(), n.size() - prefix.size() - suffix.size());
        // Nine digits reach at most 999999999, which fits even a 32-bit unsigned long, so
        // std::stoul cannot throw.
        if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(),
                                              [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        numbered.emplace_back(std::stoul(std::string(digits)), name);
    }
    // The map yields names in string order, "header10.xml" before "header2.xml"; sorting the pairs
    // puts 2 before 10, with equal numbers ordered by name.
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> names;
    for (auto& entry : numbered) names.push_back(std::move(entry.second));
    return names;
}

std::vector<std::string> ListedValues(const CPackage& package, const std::string& part, std::string_view element,
                                      std::string_view attribute) {
    std::vector<std::string> values;
    for (auto& pair : Listed(package, part, element, {}, attribute)) values.push_back(std::move(pair.second));
    return values;
}

std::map<std::string, std::string> ListedPairs(const CPackage& package, const std::string& part,
                                               std::string_view element, std::string_view key, std::string_view value) {
    std::map<std::string, std::string> pairs;
    // emplace leaves an existing key alone, so the first element with a given key wins.
    for (auto& pair : Listed(package, part, element, key, value)) pairs.emplace(std::move(pair));
    return pairs;
}
