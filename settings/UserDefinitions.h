#pragma once
// User functions and constants: the entries of the engine's global lists
// behind the built-ins (functions from index 35, constants from index 2),
// their files "\System\UserFun.pro" and "\System\UserCnst.pro", the key
// binding files read at start-up, and the rules the editors apply when an
// entry is added or changed. No window here: the main window's loaders and
// the editor windows call these.
//
// The files are Windows-1251 text read as white-space-separated words in
// groups of three: name, derivative, definition (functions; "-" for no
// derivative) and name, real part, imaginary part (constants). Numbers are
// written in the shortest form that reads back exactly, with a point, so a
// stored entry does not depend on the display settings.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "engine/Paramether.h"
#include "platform/TextFile.h"

// Program paths under the base folder.
inline constexpr const char* UserFunctionsFile = "\\System\\UserFun.pro";
inline constexpr const char* UserConstantsFile = "\\System\\UserCnst.pro";
inline constexpr const char* FunctionKeysFile = "\\System\\Buttons.pro";
inline constexpr const char* ConstantKeysFile = "\\System\\ConstBut.pro";

// Messages of the files.
inline constexpr const char* NoUserFunctionsFileText =
    "Не удаётся открыть файл пользовательских функций.";
inline constexpr const char* NoUserConstantsFileText =
    "Не удаётся открыть файл пользовательских констант.";
inline constexpr const char* NoKeysFileText = "Не удаётся открыть файл пользовательских кнопок.";
inline constexpr const char* IncompleteFunctionsFileText =
    "Неполная запись в конце файла пользовательских функций.";
inline constexpr const char* IncompleteConstantsFileText =
    "Неполная запись в конце файла пользовательских констант.";
// The largest user list, key binding or unnamed constants file that is
// read, far more than anyone types (tens of thousands of entries) and read
// at start in well under a second. A larger file counts as damaged.
inline constexpr std::uintmax_t MaxListFileBytes = 1u << 20;

// The files as a damaged-file message names them (vx::DamagedFileText).
inline constexpr const char* UserFunctionsFileLabel = "Файл пользовательских функций";
inline constexpr const char* UserConstantsFileLabel = "Файл пользовательских констант";
inline constexpr const char* KeysFileLabel = "Файл пользовательских кнопок";

// Messages of the editors.
inline constexpr const char* NoNameText = "Не заполнено поле имени";
inline constexpr const char* NoDefinitionText = "Не заполнено поле выражения для вычисления";
inline constexpr const char* NoValueText = "Не заполнено поле значения";
inline constexpr const char* BlankInNameText = "Имя не должно содержать пробелов";
inline constexpr const char* FunctionExistsText = "Функция с таким именем уже существует";
inline constexpr const char* SelfCallText = "Функция не может вызывать саму себя";
inline constexpr const char* ConstantNameLengthText = "Константа должна состоять из одной буквы";
inline constexpr const char* ConstantExistsText = "Константа с таким именем уже существует";
inline constexpr const char* NoFunctionChosenText = "Не выбрана функция";
inline constexpr const char* NoConstantChosenText = "Не выбрана константа";
inline constexpr const char* NameStartText = "Имя не может начинаться с цифры или точки";
inline constexpr const char* ControlCharInNameText = "Имя не может содержать управляющие символы";
inline constexpr const char* ValueTooLargeText =
    "Значение слишком велико по модулю: такого числа нет среди чисел двойной точности";

namespace userdefs {

// ---- stored text

// A number as the files hold it: the shortest text that reads back as the
// same double, with '.' ("0.1", "1e-10", "1e+20"; infinities as a number
// too large for a double).
std::string StoredNumber(double value);
// The text of a formula as the files hold it (FormulaToStoredText) with
// every number in StoredNumber form. The parser reads it back as the same
// tree with the same numbers, whatever the display settings and the
// rounding mode.
std::string StoredFormula(const Formula& formula);

// UserFun.pro for the function lists: one line per user function, "name
// derivative definition", the derivative "-" when there is none.
std::string UserFunctionsText();
// UserCnst.pro for the constant lists: one line per user constant,
// "name re im" ("name re 0" for a real constant).
std::string UserConstantsText();

// ---- reading

// The words of a text, split at blanks, tabs and line ends.
std::vector<std::string> Words(const std::string& text);

// Appends to the function lists, in file order, each group of the file text
// whose name is not listed yet; a listed name skips its group unread. Each
// group is parsed whole before any of it is appended, so the three lists
// stay parallel. A word that does not parse ends the merge with the
// parser's AException, a definition (or a derivative other than "-") that
// reads as an empty formula with EmptyFunctionInFileText, and an
// incomplete last group with IncompleteFunctionsFileText; the groups
// before stay merged.
void MergeUserFunctions(const std::string& fileText);
std::string EmptyFunctionInFileText(const std::string& name);
// The same for constants: the name is the first character of the name
// word; each number word is read with ',' as '.' (its leading decimal
// number, 0 when there is none); the value is complex when the imaginary
// part is at least ZeroTolerance in magnitude, real otherwise. An
// incomplete last group ends it with IncompleteConstantsFileText.
void MergeUserConstants(const std::string& fileText);

// How a data file was found.
enum class FileState {
  Read,        // the text was read
  Missing,     // it did not exist; it has been created empty if possible
  Unreadable,  // it exists but cannot be read; left as it is
  Damaged,     // a NUL byte, a byte-order mark or more than MaxListFileBytes
               // (vx::TextDamage); left as it is
};
// `damage`, when given, tells which damage a Damaged file has.
FileState ReadDataFile(const std::string& path, std::string& text,
                       vx::TextDamage* damage = nullptr);

// The first `count` lines of a key binding file's text, each without
// surrounding white space (fewer when the text is shorter).
std::vector<std::string> KeyBindingLines(const std::string& text, int count);
// KeyBindingLines of the file. Empty when the file is not Read.
FileState ReadKeyBindings(const std::string& path, int count, std::vector<std::string>& lines,
                          vx::TextDamage* damage = nullptr);

// ---- editing

// Texts the program stores in its CP1251 files. The message that refuses
// `text` when it holds a character CP1251 has no byte for (or a NUL),
// naming the field (`what`: "Имя", "Описание" ...); empty when the text can
// be stored.
std::string UnstorableText(const std::string& what, const std::string& text);
// Throws that message as an AException.
void CheckStorable(const std::string& what, const std::string& text);

// Refuses (AException) a function or constant name that an expression
// cannot call or that the files cannot hold: blanks (BlankInNameText),
// other control characters, an operator character, a bracket of either
// kind, ',' (read as a point) or ';' (the shorthand's separator), a digit
// or a point first, a character CP1251 cannot hold.
void CheckName(const std::string& name);

// The forbidden-character check of typed definitions (the settings'
// CheckForbidden and ForbiddenChars).
struct ForbiddenCheck {
  bool enabled = false;
  std::string chars;
};

// The index of the user function named so (35 or more), or -1.
int FindUserFunction(const std::string& name);
// The index of the user constant named so (2 or more), or -1.
int FindUserConstant(char32_t name);

// Whether the body calls the function `name`, directly or through the
// definitions of the user functions it calls.
bool CallsFunction(const Operand* body, const std::string& name);

// Adds a user function from typed texts: the derivative (may be empty: no
// derivative) and the definition, each written in one variable of the
// user's choice. Refusals, in order: empty name or definition, a name that
// CheckName refuses, a forbidden character (name, derivative, definition;
// a text that is empty or the polynomial shorthand is not checked), a name
// already listed, the parser's and MakeFunctionBody's messages, a
// definition that reads as no formula, a derivative or definition whose
// stored text CP1251 cannot hold, a definition that calls the function
// itself. Nothing is appended unless all passed.
void AddUserFunction(const std::string& name, const std::string& derivativeText,
                     const std::string& definitionText, const ForbiddenCheck& check);

// Replaces the derivative and the definition of the user function named
// so, both or neither. Refusals: the function is no longer listed
// (NoFunctionChosenText), an empty definition, a forbidden character
// (derivative, then definition), the parser's and MakeFunctionBody's
// messages, a definition that reads as no formula, a stored text CP1251
// cannot hold, a definition that calls the function itself.
void ChangeUserFunction(const std::string& name, const std::string& derivativeText,
                        const std::string& definitionText, const ForbiddenCheck& check);

// A typed constant value: real from `re`, or complex (re, im) also when
// the imaginary part is 0. Each text is read with ',' as '.', its leading
// decimal number, 0 when there is none. A part too large for a double
// (it would read as infinite) is refused with ValueTooLargeText.
Paramether TypedConstantValue(const std::string& re, const std::string& im, bool complex);

// Adds a user constant from typed texts. Refusals, in order: empty name or
// value, white space in the name, a name of more than one character, a
// name that CheckName refuses, a name already listed, an empty imaginary
// part of a complex value, a value too large.
void AddUserConstant(const std::string& name, const std::string& re, const std::string& im,
                     bool complex);

// Removes user entry `index` from the three function lists (or the two
// constant lists); built-ins and positions past the end are left alone.
void RemoveUserFunction(int index);
void RemoveUserConstant(int index);

}  // namespace userdefs
