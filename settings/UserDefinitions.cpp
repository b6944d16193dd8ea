/*
 * Keeps the user's functions and constants in global parallel lists and carries them to and from
 * text. Built-in entries fill the front of each list and user entries follow, so the finding,
 * writing and removing code treats indexes below the built-in counts as out of reach. File text is
 * split into words and merged in groups of three; typed text passes the name, character and parse
 * checks first, and both end in the same append helpers. One index addresses the same entry in all
 * lists of its kind, so these must change together. The lists must exist before any call that uses
 * them.
 */
#include "settings/UserDefinitions.h"

#include <cmath>
#include <complex>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "engine/Evaluate.h"
#include "engine/Globals.h"
#include "engine/Parser.h"
#include "engine/Tables.h"
#include "engine/Text.h"
#include "platform/AException.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"
#include "settings/SettingsValues.h"

namespace userdefs {

namespace {

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool HasWhiteSpace(const std::string& text) {
  for (char c : text)
    if (IsWhiteSpace(c)) return true;
  return false;
}

// Surrounding blanks and control characters removed.
std::string Trimmed(const std::string& text) {
  // The casts to unsigned char below matter: where char is signed, the bytes of a Cyrillic letter
  // are negative and would be trimmed as if they were control characters.
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

// Parses typed text into a function body (empty text: the empty formula).
Formula ParseBody(const std::string& text) {
  Formula formula;
  if (text.empty()) return formula;
  formula = Formula(text.c_str());
  MakeFunctionBody(formula);
  return formula;
}

// A typed derivative and definition as the lists take them: both parsed
// before either is kept, the definition never empty (a text the parser
// ends at once, such as a NUL, reads as no formula), and both stored texts
// within CP1251.
std::pair<Formula, Formula> ParseFunction(const std::string& derivativeText,
                                          const std::string& definitionText) {
  Formula derivative = ParseBody(derivativeText);
  Formula definition = ParseBody(definitionText);
  // Only the definition is required; a derivative without a root stands for "none given" and is
  // kept that way.
  if (!definition.root) throw AException(NoDefinitionText);
  // The text tested is the one rebuilt from the parsed tree, because UserFunctionsText writes that
  // and not what was typed.
  CheckStorable("Выражение производной", StoredFormula(derivative));
  CheckStorable("Выражение для вычисления", StoredFormula(definition));
  return {std::move(derivative), std::move(definition)};
}

// Characters that end or split a name in an expression: the operator
// characters and brackets, the shorthand's ';', '[' and ']', and ',' (read
// as a point).
bool SplitsName(char32_t c) {
  return std::u32string_view(U"+-*/^()!&|[];,").find(c) != std::u32string_view::npos;
}

// The message's form of a character: itself in quotes when it can be seen,
// else its code.
std::string Shown(char32_t c) {
  if (!vx::IsControlCodePoint(c) && c != 0xFFFD) return "«" + vx::CodePointToUtf8(c) + "»";
  static const char* const kHex = "0123456789ABCDEF";
  std::string code = "U+";
  // Four hexadecimal digits, highest first: shifts of 12, 8, 4 and 0 turn 0xFFFD into "U+FFFD".
  for (int shift = 12; shift >= 0; shift -= 4) code += kHex[(c >> shift) & 0xF];
  return code;
}

void CheckTyped(const ForbiddenCheck& check, const std::string& text) {
  if (!check.enabled || check.chars.empty()) return;
  // A text that IsPolynomialShorthand recognises is exempt from the forbidden set.
  if (text.empty() || IsPolynomialShorthand(text)) return;
  CheckForbiddenChars(text, check.chars);
}

void RequireFunctionLists() {
  // Missing lists raise std::logic_error, not the AException used for bad input: they mean a wrong
  // order of calls, not a mistake in the text.
  if (!FunctionNames || !DerivativeTemplates || !DefinitionFormulas)
    throw std::logic_error("function lists missing");
}

void RequireConstantLists() {
  if (!ConstantNames || !ConstantValues) throw std::logic_error("constant lists missing");
}

// Room for one more entry, grown by half again when full so that a file
// of many entries is appended in linear time.
template <class List>
void ReserveOneMore(List& list) {
  // A full list of 8 asks for 8 + 4 + 8 = 20 places, and one of 20 for 38. The constant 8 lets an
  // empty list grow at all.
  if (list.size() == list.capacity()) list.reserve(list.size() + list.size() / 2 + 8);
}

// Appends one function to the three lists, all or nothing.
void AppendFunction(std::string name, Formula derivative, Formula definition) {
  // All the room is made before the first push. If one of these calls throws, the lists have
  // gained at most spare capacity and still have equal lengths.
  ReserveOneMore(*FunctionNames);
  ReserveOneMore(*DerivativeTemplates);
  ReserveOneMore(*DefinitionFormulas);
  // No allocation below: the moves cannot fail.
  FunctionNames->push_back(std::move(name));
  DerivativeTemplates->push_back(std::move(derivative));
  DefinitionFormulas->push_back(std::move(definition));
}

void AppendConstant(char32_t name, Paramether value) {
  // As for functions, both reservations come first, so that a name is never left without its
  // value.
  ReserveOneMore(*ConstantNames);
  ReserveOneMore(*ConstantValues);
  ConstantNames->push_back(name);
  ConstantValues->push_back(std::move(value));
}

}  // namespace

// ---------------------------------------------------------------- stored text

std::string StoredNumber(double value) { return RoundTripText(value, '.'); }

// Numbers inside the formula go through StoredNumber, so the file has '.' as the decimal point and
// enough digits to restore each value.
std::string StoredFormula(const Formula& formula) {
  return FormulaToStoredText(formula.root, StoredNumber);
}

std::string UserFunctionsText() {
  RequireFunctionLists();
  std::string text;
  // Starts behind the built-in functions, which are not written.
  for (std::size_t i = BuiltinFunctionCount; i < FunctionNames->size(); ++i) {
    // A function without a definition would be written as two words and
    // shift every later group of the file; the lists never hold one.
    if (!(*DefinitionFormulas)[i].root) continue;
    const Formula& derivative = (*DerivativeTemplates)[i];
    text += (*FunctionNames)[i];
    text += ' ';
    // The dash keeps the group at three words when there is no derivative; MergeUserFunctions
    // takes exactly this word as "none".
    text += derivative.root ? StoredFormula(derivative) : std::string("-");
    text += ' ';
    text += StoredFormula((*DefinitionFormulas)[i]);
    text += '\n';
  }
  return text;
}

std::string UserConstantsText() {
  RequireConstantLists();
  std::string text;
  for (std::size_t i = BuiltinConstantCount; i < ConstantNames->size(); ++i) {
    const Paramether& value = (*ConstantValues)[i];
    const std::complex<double> z = value.ComplexValue();
    text += vx::CodePointToUtf8((*ConstantNames)[i]);
    text += ' ';
    text += StoredNumber(z.real());
    text += ' ';
    // A real constant still gets a third word, since MergeUserConstants counts words and pays no
    // heed to line ends.
    text += value.Kind() == Paramether::Complex ? StoredNumber(z.imag()) : std::string("0");
    text += '\n';
  }
  return text;
}

// ---------------------------------------------------------------- reading

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    while (i < n && IsWhiteSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < n && !IsWhiteSpace(text[i])) ++i;
    if (i > start) words.emplace_back(text, start, i - start);
  }
  return words;
}

void MergeUserFunctions(const std::string& fileText) {
  RequireFunctionLists();
  const std::vector<std::string> words = Words(fileText);
  // Rounded down to full groups: 8 words give 6, so two groups are merged and the last two words
  // are reported at the end.
  const std::size_t whole = words.size() / 3 * 3;
  // The names listed, looked up once per group.
  std::unordered_set<std::string> listed(FunctionNames->begin(), FunctionNames->end());
  for (std::size_t g = 0; g < whole; g += 3) {
    const std::string& name = words[g];
    // The first entry of a name wins. Built-in names are in the set as well, so a file cannot
    // replace a built-in function.
    if (listed.count(name) != 0) continue;
    Formula derivative;
    const bool hasDerivative = words[g + 1] != "-";
    if (hasDerivative) derivative = Formula(words[g + 1].c_str());
    Formula definition(words[g + 2].c_str());
    // A word the parser ends at once (a NUL first) reads as no formula.
    if (!definition.root || (hasDerivative && !derivative.root))
      throw AException(EmptyFunctionInFileText(name));
    // The name is copied into the call, so it is still whole for the insert below. Groups appended
    // before a later one throws remain in the lists.
    AppendFunction(name, std::move(derivative), std::move(definition));
    listed.insert(name);
  }
  // Thrown only after the merge, so a file cut off in its last group still yields the groups
  // before it.
  if (whole != words.size()) throw AException(IncompleteFunctionsFileText);
}

std::string EmptyFunctionInFileText(const std::string& name) {
  return "Файл пользовательских функций повреждён: у функции " + name +
         " пустая запись производной или определения.";
}

void MergeUserConstants(const std::string& fileText) {
  RequireConstantLists();
  const std::vector<std::string> words = Words(fileText);
  const std::size_t whole = words.size() / 3 * 3;
  for (std::size_t g = 0; g < whole; g += 3) {
    // Only the first code point of the word is used; any further characters are ignored.
    const char32_t name = vx::FirstCodePoint(words[g]);
    // The search covers constants appended earlier in this loop, so a name repeated in the file
    // keeps its first value.
    if (FindConstantByName(*ConstantNames, static_cast<int>(ConstantNames->size()), name) >= 0)
      continue;
    const double re = LeadingReal(words[g + 1]);
    const double im = LeadingReal(words[g + 2]);
    // The file does not record the kind, so the size of the imaginary part decides it: "2 0" gives
    // the real constant 2. A part smaller than ZeroTolerance in magnitude is dropped.
    AppendConstant(name, std::fabs(im) >= ZeroTolerance ? Paramether(std::complex<double>(re, im))
                                                        : Paramether(re));
  }
  if (whole != words.size()) throw AException(IncompleteConstantsFileText);
}

FileState ReadDataFile(const std::string& path, std::string& text, vx::TextDamage* damage) {
  // Cleared first, so the text is empty in every state but Read.
  text.clear();
  vx::TextDamage found = vx::TextDamage::None;
  std::optional<std::string> read = vx::ReadTextFile(path, &found, MaxListFileBytes);
  if (damage) *damage = found;
  if (read) {
    text = std::move(*read);
    return FileState::Read;
  }
  // Damage is tested before the path, since a damaged file does exist and must not be reported as
  // unreadable or missing.
  if (found != vx::TextDamage::None) return FileState::Damaged;
  // A FIFO, a device or a link to nothing in the file's place is there
  // but cannot be read.
  if (!vx::NothingAtPath(path)) return FileState::Unreadable;
  // Created only when it does not exist, so that a file that is there but
  // cannot be read is never emptied. A failure to create it is passed over.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  // The new file is left empty, and the state is still Missing because there was nothing to read.
  if (fd >= 0) ::close(fd);
  return FileState::Missing;
}

std::vector<std::string> KeyBindingLines(const std::string& text, int count) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A count of 0 or less gives no lines, and lines beyond the count are ignored.
  while (start < text.size() && static_cast<int>(lines.size()) < count) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // An empty line is kept as an empty entry, so an entry's index stays its line number: "a\n\nb"
    // gives "a", "" and "b". Trimming also removes the '\r' of Windows line ends.
    lines.push_back(Trimmed(text.substr(start, end - start)));
    // After a last line without '\n' this is one past the text's size, which the loop condition
    // catches before substr could throw.
    start = end + 1;
  }
  return lines;
}

FileState ReadKeyBindings(const std::string& path, int count, std::vector<std::string>& lines,
                          vx::TextDamage* damage) {
  lines.clear();
  std::string text;
  const FileState state = ReadDataFile(path, text, damage);
  if (state == FileState::Read) lines = KeyBindingLines(text, count);
  return state;
}

// ---------------------------------------------------------------- editing

std::string UnstorableText(const std::string& what, const std::string& text) {
  char32_t bad = 0;
  if (vx::IsCp1251Text(text, &bad)) return std::string();
  // A NUL is told apart by its value 0, which is also what bad starts with; it gets its own
  // message because it cannot be shown.
  if (bad == 0) return what + " содержит нулевой символ: сохранить его в файле нельзя";
  return what + " содержит символ " + Shown(bad) +
         ", которого нет в кодировке Windows-1251: сохранить его в файле нельзя";
}

void CheckStorable(const std::string& what, const std::string& text) {
  const std::string message = UnstorableText(what, text);
  if (!message.empty()) throw AException(message);
}

void CheckName(const std::string& name) {
  // Comes before the control-character test so that a tab or line break is reported as a blank.
  if (HasWhiteSpace(name)) throw AException(BlankInNameText);
  const std::u32string code = vx::Utf8ToU32(name);
  for (char32_t c : code) {
    if (vx::IsControlCodePoint(c)) throw AException(ControlCharInNameText);
    if (SplitsName(c))
      throw AException("Имя не может содержать символ " + Shown(c) +
                       ": выражение не прочтёт такое имя как одно целое");
  }
  // Only the first character is held to this: "f2" passes, "2f" and ".f" do not. An empty name
  // passes as well, so callers test for it themselves.
  if (!code.empty() && ((code[0] >= U'0' && code[0] <= U'9') || code[0] == U'.'))
    throw AException(NameStartText);
  CheckStorable("Имя", name);
}

int FindUserFunction(const std::string& name) {
  RequireFunctionLists();
  const int index =
      FindFunctionByName(*FunctionNames, static_cast<int>(FunctionNames->size()), name);
  // A built-in name gives -1 just as an unknown one does, which is how ChangeUserFunction comes to
  // refuse built-in functions.
  return index >= BuiltinFunctionCount ? index : -1;
}

int FindUserConstant(char32_t name) {
  RequireConstantLists();
  const int index =
      FindConstantByName(*ConstantNames, static_cast<int>(ConstantNames->size()), name);
  return index >= BuiltinConstantCount ? index : -1;
}

// Tells whether the body reaches name directly or through the definitions of other user functions.
// With g defined as f(x), a new body g(x)+1 for f leads to g, whose definition is queued and there
// names f, so the result is true.
bool CallsFunction(const Operand* body, const std::string& name) {
  RequireFunctionLists();
  const int count = static_cast<int>(FunctionNames->size());
  // Each user definition is queued at most once. This ends the walk even if the listed functions
  // call each other in a circle.
  std::vector<bool> visited(FunctionNames->size(), false);
  // An explicit stack instead of recursion, so a deeply nested formula cannot exhaust the call
  // stack.
  std::vector<const Operand*> work{body};
  while (!work.empty()) {
    const Operand* n = work.back();
    work.pop_back();
    if (!n || IsLeaf(n)) continue;
    if (IsUnary(n)) {
      // Compared by name before the lookup, because a function being added is not in the list yet.
      if (n->name == name) return true;
      const int index = FindFunctionByName(*FunctionNames, count, n->name);
      if (index >= BuiltinFunctionCount && !visited[static_cast<std::size_t>(index)]) {
        visited[static_cast<std::size_t>(index)] = true;
        work.push_back((*DefinitionFormulas)[static_cast<std::size_t>(index)].root);
      }
    }
    // Children are pushed unchecked; a null one is dropped when it is popped. The order of the two
    // sides does not affect the answer.
    work.push_back(n->right);
    work.push_back(n->left);
  }
  return false;
}

void AddUserFunction(const std::string& name, const std::string& derivativeText,
                     const std::string& definitionText, const ForbiddenCheck& check) {
  RequireFunctionLists();
  if (name.empty()) throw AException(NoNameText);
  if (definitionText.empty()) throw AException(NoDefinitionText);
  CheckName(name);
  CheckTyped(check, name);
  CheckTyped(check, derivativeText);
  CheckTyped(check, definitionText);
  // Built-in names count as taken too.
  if (FindFunctionByName(*FunctionNames, static_cast<int>(FunctionNames->size()), name) >= 0)
    throw AException(FunctionExistsText);
  auto [derivative, definition] = ParseFunction(derivativeText, definitionText);
  // The lists are touched only after this last check, so a refused function leaves them as they
  // were.
  if (CallsFunction(definition.root, name)) throw AException(SelfCallText);
  AppendFunction(name, std::move(derivative), std::move(definition));
}

void ChangeUserFunction(const std::string& name, const std::string& derivativeText,
                        const std::string& definitionText, const ForbiddenCheck& check) {
  const int index = FindUserFunction(name);
  if (name.empty() || index < 0) throw AException(NoFunctionChosenText);
  if (definitionText.empty()) throw AException(NoDefinitionText);
  CheckTyped(check, derivativeText);
  CheckTyped(check, definitionText);
  // Parsed into locals, so the old derivative and definition stay in force if a text is refused.
  auto [derivative, definition] = ParseFunction(derivativeText, definitionText);
  // The old definition is still listed at this point but is never followed: reaching the name at
  // all already returns true.
  if (CallsFunction(definition.root, name)) throw AException(SelfCallText);
  const auto i = static_cast<std::size_t>(index);
  (*DerivativeTemplates)[i] = std::move(derivative);
  (*DefinitionFormulas)[i] = std::move(definition);
}

Paramether TypedConstantValue(const std::string& re, const std::string& im, bool complex) {
  const double real = LeadingReal(re);
  // Without complex the text of im is not read at all, whatever it holds.
  const double imaginary = complex ? LeadingReal(im) : 0.0;
  // Stored, an infinity would come back as another number or not at all.
  if (!std::isfinite(real) || !std::isfinite(imaginary)) throw AException(ValueTooLargeText);
  // The caller's choice sets the kind, so a complex constant stays complex here even with an
  // imaginary part of 0.
  if (complex) return Paramether(std::complex<double>(real, imaginary));
  return Paramether(real);
}

void AddUserConstant(const std::string& name, const std::string& re, const std::string& im,
                     bool complex) {
  RequireConstantLists();
  if (name.empty()) throw AException(NoNameText);
  if (re.empty()) throw AException(NoValueText);
  // CheckName repeats this test; made here as well, it lets "a b" be reported for its blank and
  // not for its length.
  if (HasWhiteSpace(name)) throw AException(BlankInNameText);
  // Counts code points, not bytes: a Cyrillic letter takes two bytes in UTF-8 but has length 1.
  if (vx::Utf8Length(name) > 1) throw AException(ConstantNameLengthText);
  CheckName(name);
  const char32_t letter = vx::FirstCodePoint(name);
  if (FindConstantByName(*ConstantNames, static_cast<int>(ConstantNames->size()), letter) >= 0)
    throw AException(ConstantExistsText);
  if (complex && im.empty()) throw AException(NoValueText);
  // The value is worked out before AppendConstant runs, so one that is too large adds nothing.
  AppendConstant(letter, TypedConstantValue(re, im, complex));
}

void RemoveUserFunction(int index) {
  RequireFunctionLists();
  // Built-in and out-of-range indexes are passed over without an error.
  if (index < BuiltinFunctionCount || index >= static_cast<int>(FunctionNames->size())) return;
  // The same place goes from all three lists. Later functions move down by one, so indexes
  // obtained before the call no longer fit them.
  FunctionNames->erase(FunctionNames->begin() + index);
  DerivativeTemplates->erase(DerivativeTemplates->begin() + index);
  DefinitionFormulas->erase(DefinitionFormulas->begin() + index);
}

void RemoveUserConstant(int index) {
  RequireConstantLists();
  // The lower bound protects the built-in constants and also catches the -1 of a failed search.
  if (index < BuiltinConstantCount || index >= static_cast<int>(ConstantNames->size())) return;
  ConstantNames->erase(ConstantNames->begin() + index);
  ConstantValues->erase(ConstantValues->begin() + index);
}

}  // namespace userdefs
