/*
 * Makes and deep-copies the nodes of a search expression, each holding a kind and at most one
 * owned string or phrase. Move operations and destructor are defaulted here, where both owned
 * types are complete.
 */
#include "engine/key_node.h"

#include "engine/key_phrase.h"
#include "engine/key_string.h"

CKeyNode::CKeyNode(Kind kind) : m_nKind(kind) {}
CKeyNode::CKeyNode(CKeyNode&&) noexcept = default;
CKeyNode& CKeyNode::operator=(CKeyNode&&) noexcept = default;
CKeyNode::~CKeyNode() = default;

CKeyNode CKeyNode::MakeString(std::string_view text) {
    CKeyNode node(kString);
    node.m_pString = std::make_unique<CKeyString>(text);
    return node;
}

CKeyNode CKeyNode::MakePhrase(std::unique_ptr<CKeyPhrase> phrase) {
    CKeyNode node(kPhrase);
    node.m_pPhrase = std::move(phrase);
    return node;
}

CKeyNode CKeyNode::MakeNone() { return CKeyNode(kNone); }

// Copies what the node owns, so the clone shares nothing with it; a null pointer stays null.
CKeyNode CKeyNode::Clone() const {
    CKeyNode node(m_nKind);
    if (m_pString) node.m_pString = std::make_unique<CKeyString>(*m_pString);
    if (m_pPhrase) node.m_pPhrase = m_pPhrase->Copy();
    return node;
}
