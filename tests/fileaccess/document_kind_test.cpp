// Which names are searched as documents, by their extension.
#include <gtest/gtest.h>

#include "fileaccess/document_kind.h"

namespace {

// The whole extension has to match: "docxx" and "pd" give kNone, though one begins with a known
// extension and the other is the start of one. ".pdf" counts although nothing stands before its
// dot, while a bare "pdf" does not. In "arch.zip;inner/x.odp" the member's extension decides.
TEST(DocumentKind, TheExtensionAfterTheLastDotOfTheNameInAnyCase) {
    const struct {
        const char* name;
        EDocumentKind kind;
    } cases[] = {
        {"/doc/report.docx", EDocumentKind::kDocx},
        {"/doc/REPORT.XLSX", EDocumentKind::kXlsx},
        {"slides.PpTx", EDocumentKind::kPptx},
        {"a.b.odt", EDocumentKind::kOdt},
        {"\x83\x8F\x81\x5B\x83\x68.ods", EDocumentKind::kOds},  // a Japanese name
        {"book.epub", EDocumentKind::kEpub},
        {".pdf", EDocumentKind::kPdf},
        {"arch.zip;inner/x.odp", EDocumentKind::kOdp},
        {"/dir.pdf/file", EDocumentKind::kNone},  // the dot is in a folder's name
        {"/dir.pdf/", EDocumentKind::kNone},
        {"file.docxx", EDocumentKind::kNone},
        {"file.pd", EDocumentKind::kNone},
        {"file.", EDocumentKind::kNone},
        {"pdf", EDocumentKind::kNone},
        {"", EDocumentKind::kNone},
        {"notes.txt", EDocumentKind::kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentKindOfName(c.name), c.kind) << c.name;
        // The yes/no answer has to agree with the kind in every row.
        EXPECT_EQ(IsDocumentName(c.name), c.kind != EDocumentKind::kNone) << c.name;
    }
}

}  // namespace
