// Reads an XML part with expat and hands its elements and text to a
// handler: element names without their namespace prefix ("w:p" -> "p"),
// text with entities and character references decoded. Nothing outside
// the part is ever read: for XHTML an external DTD is replaced by a
// built-in one that declares the common HTML character entities (books use
// &nbsp; and friends); any other undeclared entity is dropped.
#pragma once

#include <string>
#include <string_view>

class IXmlHandler {
public:
    virtual ~IXmlHandler() = default;
    // `attributes`: name, value, name, value, ..., nullptr (names as written).
    virtual void StartElement(std::string_view name, const char** attributes) = 0;
    virtual void EndElement(std::string_view name) = 0;
    virtual void Text(std::string_view text) = 0;
};

// The value of the attribute `name`: "r:id" is any prefixed attribute whose
// name without prefix is "id"; "id" is the plain attribute "id", else a
// prefixed one. Null when there is none.
const char* XmlAttribute(const char** attributes, std::string_view name);

// The name without its namespace prefix.
std::string_view XmlLocalName(std::string_view name);

// Parses `xml`; false with the parser's reason and line in `error` when it
// is not well-formed. `htmlEntities`: the built-in HTML entities stand in
// for any DTD (XHTML); otherwise an external DTD is not read at all and an
// entity it would declare is dropped.
bool ReadXml(std::string_view xml, IXmlHandler& handler, std::string& error, bool htmlEntities = false);
