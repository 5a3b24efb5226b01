// Word boundaries of word search.
//
// Byte classes: 0 letters, digits (ASCII) and the underscore, and, without
// Japanese text, every byte of 0x80 or more; 1 every other byte below 0x80
// (the NUL after the buffer's data included); 2 bytes of 0x80 or more with
// Japanese text. Two bytes are in the same word when their classes are
// equal, or when one is the underscore and the other is of class 1.
#pragma once

inline int WordClass(unsigned char b, bool japanese) {
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_') return 0;
    if (b >= 0x80) return japanese ? 2 : 0;
    return 1;
}

inline bool InSameWord(unsigned char a, unsigned char b, bool japanese) {
    const int classA = WordClass(a, japanese);
    const int classB = WordClass(b, japanese);
    return classA == classB || (a == '_' && classB == 1) || (b == '_' && classA == 1);
}
