#pragma once
// The sentences that several places of the engine and of the typed values
// throw, each written once. A sentence thrown in one place only stays there.

// An empty formula (no tree) or a node that is no expression node.
inline constexpr const char* NoExpressionMessage = "Выражение не задано";
// Followed directly by the letter.
inline constexpr const char* UnknownLetterMessage =
    "Использование неизвестной константы или параметра";
// Followed by the function's name.
inline constexpr const char* UnknownFunctionMessage = "Вызов неизвестной функции ";
// User function calls nested deeper than the evaluators allow.
inline constexpr const char* FunctionNestingMessage =
    "Превышена допустимая глубина вложенности функций";
// A binary node whose operator the evaluator does not know.
inline constexpr const char* BadOperatorMessage = "Недопустимый оператор";
// The real '^' when its power function reports a domain or a range error.
inline constexpr const char* PowerDomainMessage = "Недопустимый аргумент показательной функции";
inline constexpr const char* PowerRangeMessage =
    "Выход результата за пределы разрядной сетки компьютера";
// A built-in code outside the table.
inline constexpr const char* BadFunctionCodeMessage = "Недопустимый номер функции";
// The global lists are used before they were built.
inline constexpr const char* ListsNotBuiltMessage = "Списки функций и констант не построены";
inline constexpr const char* ConstantListsNotBuiltMessage = "Списки констант не построены";
// A typed value handed over without its scalar or matrix.
inline constexpr const char* NoParameterValueMessage = "Значение параметра не задано";
// Pop or top of an empty stack.
inline constexpr const char* EmptyStackMessage = "Обращение к пустому стеку";
// A tree built under a TreeSizeLimit that would pass it.
inline constexpr const char* TooLargeMessage = "Выражение слишком велико";
