/*
 * Holds the built-in names, derivative texts and constants, and turns them into the global lists.
 * Each builder returns one list in a unique_ptr, and Install frees the old list and stores the new
 * one. The init and restore functions finish all building, which can throw, before their first
 * Install, so a failure leaves the globals untouched. Nothing here locks, and a replacement
 * invalidates pointers into the old list.
 */
#include "engine/Tables.h"

#include <memory>

#include "engine/Parser.h"

// The position is the function code, so the order must match the BuiltinFunction enum: "ln" at 1
// is Ln, "!" at 25 is Not. A forgotten entry would still compile but leave a null pointer at the
// end, from which no std::string can be built.
const char* const BuiltinFunctionNames[BuiltinFunctionCount] = {
    "-",    "ln",    "sin",  "cos",    "tg",     "ctg",   "arcsin", "arccos", "arctg",
    "arcctg", "sec", "csc",  "ch",     "sh",     "th",    "cth",    "sech",   "csch",
    "arsh", "arch",  "arth", "arcth",  "arsech", "arcsch", "rnd",   "!",      "abs",
    "sign", "fract", "round", "int",   "erf",    "re",    "im",     "arg"};

// Same order as the names. In the arcsch text the square stands in for the absolute value: for -2,
// 4*(1+1/4)^0.5 is about 4.472, equal to 2*5^0.5.
const char* const BuiltinDerivativeTexts[BuiltinFunctionCount] = {
    "-1",                      // -
    "1/%",                     // ln
    "cos(%)",                  // sin
    "-sin(%)",                 // cos
    "1/(cos(%)^2)",            // tg
    "-1/(sin(%)^2)",           // ctg
    "1/((1-%^2)^0.5)",         // arcsin
    "-1/((1-%^2)^0.5)",        // arccos
    "1/(1+%^2)",               // arctg
    "-1/(1+%^2)",              // arcctg
    "sec(%)*tg(%)",            // sec
    "-csc(%)*ctg(%)",          // csc
    "sh(%)",                   // ch
    "ch(%)",                   // sh
    "sech(%)^2",               // th
    "-csch(%)^2",              // cth
    "-sech(%)*th(%)",          // sech
    "-csch(%)*cth(%)",         // csch
    "1/((1+%^2)^0.5)",         // arsh
    "1/((%^2-1)^0.5)",         // arch
    "1/(1-%^2)",               // arth
    "1/(1-%^2)",               // arcth
    "-1/(%*(1-%^2)^0.5)",      // arsech
    // -1/(|x|*sqrt(1+x^2)) for both signs of x, written without abs so that
    // the template stays differentiable.
    "-1/(%^2*(1+1/%^2)^0.5)",  // arcsch
    "",                        // rnd
    "",                        // !
    "",                        // abs
    "",                        // sign
    "",                        // fract
    "",                        // round
    "",                        // int
    "0.39894228*e^(-%*%/2)",   // erf
    "",                        // re
    "",                        // im
    ""};                       // arg

const char32_t BuiltinConstantNames[BuiltinConstantCount] = {U'p', U'e'};
const double BuiltinConstantValues[BuiltinConstantCount] = {3.141592653589793,
                                                            2.718281828459045};
const char* const BuiltinMatrixFunctionNames[BuiltinMatrixFunctionCount] = {
    "cols", "det", "diag", "rows", "inv", "trans", "triangle"};
const std::complex<double> ImaginaryUnit(0.0, 1.0);

// These raw pointers own their lists; in this file only Install changes them.
svec* FunctionNames = nullptr;
fvec* DerivativeTemplates = nullptr;
fvec* DefinitionFormulas = nullptr;
cvec* ConstantNames = nullptr;
dvec* ConstantValues = nullptr;
svec* MatrixFunctionNames = nullptr;
pvec* FunctionPageParameters = nullptr;

namespace {

std::unique_ptr<svec> DefaultFunctionNames() {
  return std::make_unique<svec>(BuiltinFunctionNames,
                                BuiltinFunctionNames + BuiltinFunctionCount);
}

std::unique_ptr<svec> DefaultMatrixFunctionNames() {
  return std::make_unique<svec>(BuiltinMatrixFunctionNames,
                                BuiltinMatrixFunctionNames + BuiltinMatrixFunctionCount);
}

std::unique_ptr<fvec> DefaultDerivativeTemplates() {
  auto list = std::make_unique<fvec>(BuiltinFunctionCount);
  for (int k = 0; k < BuiltinFunctionCount; ++k) {
    std::string text = BuiltinDerivativeTexts[k];  // the parser rewrites its text
    // Parsed in place, so the template of function code k stays at index k.
    ParseFormula((*list)[k], text);
  }
  return list;
}

std::unique_ptr<fvec> DefaultDefinitionFormulas() {
  // Built-ins get a placeholder formula, which keeps this list as long as the other two, so the
  // first user function has index 35 in all three.
  const Formula zero("0");
  return std::make_unique<fvec>(BuiltinFunctionCount, zero);
}

std::unique_ptr<cvec> DefaultConstantNames() {
  return std::make_unique<cvec>(BuiltinConstantNames,
                                BuiltinConstantNames + BuiltinConstantCount);
}

std::unique_ptr<dvec> DefaultConstantValues() {
  auto list = std::make_unique<dvec>();
  for (double v : BuiltinConstantValues) list->emplace_back(v);
  return list;
}

template <class T>
void Install(T*& global, std::unique_ptr<T> fresh) {
  // Deleting null does nothing, so the first installation needs no special case. An empty fresh
  // leaves the global null, which is how FreeEngineLists clears it.
  delete global;
  // release() gives up ownership; otherwise fresh would delete the list that the global now points
  // to.
  global = fresh.release();
}

}  // namespace

// FunctionPageParameters is not touched here, so a repeated call keeps it.
void InitEngineLists() {
  auto names = DefaultFunctionNames();
  auto matrixNames = DefaultMatrixFunctionNames();
  auto derivatives = DefaultDerivativeTemplates();
  auto definitions = DefaultDefinitionFormulas();
  auto constantNames = DefaultConstantNames();
  auto constantValues = DefaultConstantValues();
  Install(FunctionNames, std::move(names));
  Install(MatrixFunctionNames, std::move(matrixNames));
  Install(DerivativeTemplates, std::move(derivatives));
  Install(DefinitionFormulas, std::move(definitions));
  Install(ConstantNames, std::move(constantNames));
  Install(ConstantValues, std::move(constantValues));
}

// A second call is harmless, since it deletes null pointers and stores null again.
void FreeEngineLists() {
  Install(FunctionNames, std::unique_ptr<svec>());
  Install(MatrixFunctionNames, std::unique_ptr<svec>());
  Install(DerivativeTemplates, std::unique_ptr<fvec>());
  Install(DefinitionFormulas, std::unique_ptr<fvec>());
  Install(ConstantNames, std::unique_ptr<cvec>());
  Install(ConstantValues, std::unique_ptr<dvec>());
  Install(FunctionPageParameters, std::unique_ptr<pvec>());
}

// The three lists share one index and must be replaced together. With two user functions each
// holds 37 entries before and 35 after, so the codes 35 and 36 no longer name anything.
void RestoreDefaultFunctionLists() {
  auto names = DefaultFunctionNames();
  auto derivatives = DefaultDerivativeTemplates();
  auto definitions = DefaultDefinitionFormulas();
  Install(FunctionNames, std::move(names));
  Install(DerivativeTemplates, std::move(derivatives));
  Install(DefinitionFormulas, std::move(definitions));
}

// Names and values change as a pair; user constants, from index 2 on, are dropped from both.
void RestoreDefaultConstantLists() {
  auto names = DefaultConstantNames();
  auto values = DefaultConstantValues();
  Install(ConstantNames, std::move(names));
  Install(ConstantValues, std::move(values));
}
