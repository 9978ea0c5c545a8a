// A small project that uses every word of the user notation, every kind of program and every
// optional table, with texts that need escaping: what the real compilation tests and the
// compile command's tests build and compile.
#pragma once

// Resets the tables and Programy and makes a fresh TProject current holding that project.
void BuildNotationProject();
