// CMacroException: the keyword compiler's internal error.
//
// Thrown by entry expansion and by the grammar operations, and caught inside
// the compiler and the evaluator; it never reaches the user (the compiler
// turns it into message 613 or 656). Thrown and caught by value.
#pragma once

#include <cstdint>
#include <exception>

class CMacroException : public std::exception {
public:
    explicit CMacroException(int32_t code = 0) : m_nCode(code) {}
    const char* what() const noexcept override { return "keyword expression error"; }

    int32_t m_nCode;  // always 0
};
