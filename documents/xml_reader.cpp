/*
 * Runs expat over one part held in memory and passes its events to an IXmlHandler. ReadXml
 * registers the handler as expat's user data; the callbacks cast it back and strip the prefix from
 * element names, while attributes pass through as written for XmlAttribute to search. All handler
 * calls happen inside ReadXml. Events before a syntax error have already been delivered when it
 * returns false, so a caller must check the result before using what its handler gathered.
 */
#include "documents/xml_reader.h"

#include <expat.h>

#include <climits>
#include <cstring>

namespace {

// The HTML character entities that books use; the external DTD that an
// XHTML file names is never fetched, this stands in for it.
constexpr const char* kHtmlEntities =
    "<!ENTITY nbsp '&#160;'><!ENTITY iexcl '&#161;'><!ENTITY cent '&#162;'><!ENTITY pound '&#163;'>"
    "<!ENTITY yen '&#165;'><!ENTITY sect '&#167;'><!ENTITY copy '&#169;'><!ENTITY laquo '&#171;'>"
    "<!ENTITY shy '&#173;'><!ENTITY reg '&#174;'><!ENTITY deg '&#176;'><!ENTITY plusmn '&#177;'>"
    "<!ENTITY para '&#182;'><!ENTITY middot '&#183;'><!ENTITY raquo '&#187;'><!ENTITY times '&#215;'>"
    "<!ENTITY divide '&#247;'><!ENTITY ensp '&#8194;'><!ENTITY emsp '&#8195;'><!ENTITY thinsp '&#8201;'>"
    "<!ENTITY zwnj '&#8204;'><!ENTITY zwj '&#8205;'><!ENTITY ndash '&#8211;'><!ENTITY mdash '&#8212;'>"
    "<!ENTITY lsquo '&#8216;'><!ENTITY rsquo '&#8217;'><!ENTITY ldquo '&#8220;'><!ENTITY rdquo '&#8221;'>"
    "<!ENTITY dagger '&#8224;'><!ENTITY Dagger '&#8225;'><!ENTITY bull '&#8226;'><!ENTITY hellip '&#8230;'>"
    "<!ENTITY prime '&#8242;'><!ENTITY Prime '&#8243;'><!ENTITY euro '&#8364;'><!ENTITY trade '&#8482;'>"
    "<!ENTITY larr '&#8592;'><!ENTITY uarr '&#8593;'><!ENTITY rarr '&#8594;'><!ENTITY darr '&#8595;'>"
    "<!ENTITY harr '&#8596;'><!ENTITY minus '&#8722;'><!ENTITY infin '&#8734;'><!ENTITY ne '&#8800;'>"
    "<!ENTITY le '&#8804;'><!ENTITY ge '&#8805;'><!ENTITY loz '&#9674;'><!ENTITY hearts '&#9829;'>";

// The name and attributes belong to expat and last only for this call, so a handler must copy what
// it keeps.
void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<IXmlHandler*>(data)->StartElement(XmlLocalName(name), attributes);
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
    static_cast<IXmlHandler*>(data)->EndElement(XmlLocalName(name));
}

// The text is not null-terminated, hence the length. Expat may split one run of text over several
// calls, so a handler has to join the pieces itself.
void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    static_cast<IXmlHandler*>(data)->Text(std::string_view(text, static_cast<std::size_t>(length)));
}

// Every external entity (in practice the DTD of an XHTML file, or the
// stand-in that XML_UseForeignDTD asks for) is the built-in declarations.
int XMLCALL OnExternalEntity(XML_Parser parser, const XML_Char* context, const XML_Char*, const XML_Char*,
                             const XML_Char*) {
    // The sub-parser feeds the declarations into the DTD of the parser that asked. The identifiers
    // of the requested entity are ignored, so nothing is opened, and an error status returned here
    // makes the main parse fail.
    XML_Parser dtd = XML_ExternalEntityParserCreate(parser, context, nullptr);
    if (dtd == nullptr) return XML_STATUS_ERROR;
    const XML_Status status = XML_Parse(dtd, kHtmlEntities, static_cast<int>(std::strlen(kHtmlEntities)), XML_TRUE);
    XML_ParserFree(dtd);
    return status;
}

}  // namespace

// The result is a view into the argument and lives no longer than it does.
std::string_view XmlLocalName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const char* XmlAttribute(const char** attributes, std::string_view name) {
    // "r:id" asks for a prefixed attribute (whatever its prefix), "id" for
    // the plain one first.
    const bool prefixed = name.find(':') != std::string_view::npos;
    const std::string_view local = XmlLocalName(name);
    const char* fallback = nullptr;
    // Takes a null list as an empty one and steps over name and value together.
    for (const char** a = attributes; a != nullptr && a[0] != nullptr; a += 2) {
        const std::string_view written(a[0]);
        if (XmlLocalName(written) != local) continue;
        const bool hasPrefix = written.size() != local.size();
        // With equal local names, a longer written name must carry a prefix. For "id" on an
        // element with r:id="x" id="7", "x" is only remembered and "7" returned; for "r:id" a
        // plain id is passed over and never serves as fallback.
        if (hasPrefix == prefixed) return a[1];
        if (!prefixed && fallback == nullptr) fallback = a[1];
    }
    return fallback;
}

bool ReadXml(std::string_view xml, IXmlHandler& handler, std::string& error, bool htmlEntities) {
    // XML_Parse takes its length as an int, so a larger size would not survive the cast below.
    if (xml.size() > INT_MAX) {
        error = "XML part too large";
        return false;
    }
    // Null leaves the encoding to the document itself. This parser does no namespace processing,
    // so names arrive with their prefixes.
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) {
        error = "out of memory";
        return false;
    }
    XML_SetUserData(parser, &handler);
    XML_SetElementHandler(parser, &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(parser, &OnText);
    if (htmlEntities) {
        // These settings must precede parsing and work together: the foreign DTD makes expat call
        // the entity handler even for a document without a DOCTYPE, and parameter entity parsing
        // has to be on for that.
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_ALWAYS);
        XML_SetExternalEntityRefHandler(parser, &OnExternalEntity);
        XML_UseForeignDTD(parser, XML_TRUE);
    }
    // The whole part goes in as the final piece, so a part cut short or empty is an error.
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    if (!ok) {
        // The code and line are read from the parser, so this has to come before it is freed.
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    }
    XML_ParserFree(parser);
    return ok;
}
