// Three-valued logic of keyword expressions: 0 false, 1 true, 2 undecided.
// All operators are monotone: turning an undecided operand into 0 or 1
// never changes a decided result.
#pragma once

// 0 if either is 0; else 2 if either is 2; else 1.
constexpr int KeyAnd(int a, int b) {
    if (a == 0 || b == 0) return 0;
    return (a == 2 || b == 2) ? 2 : 1;
}

// 1 if either is 1; else 2 if either is 2; else 0.
constexpr int KeyOr(int a, int b) {
    if (a == 1 || b == 1) return 1;
    return (a == 2 || b == 2) ? 2 : 0;
}

// 2 stays 2; otherwise 1 - a.
constexpr int KeyNot(int a) { return a == 2 ? 2 : 1 - a; }

// Exactly one: 2 if either is 2; otherwise 1 when they differ.
constexpr int KeyXor(int a, int b) {
    if (a == 2 || b == 2) return 2;
    return a != b ? 1 : 0;
}
