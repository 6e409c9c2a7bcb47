// Declaration statements: dim, dimi, dimf, dims (scalars, arrays of up to 4 dimensions, strings
// with a capacity, initialisers), dimo, and redim. The variable tables are in variables.h.
#pragma once

namespace yorv::script {

struct InterpState;
constexpr int kMaxDeclaredNames = 255; // names in one declaration statement

// The statement after its keyword (kIdDim, kIdDimI, kIdDimF, kIdDimS or kIdDimO). Reads to the
// end of the statement; errors stop it.
void DimStatement(InterpState& st, int id);
void RedimStatement(InterpState& st);

} // namespace yorv::script
