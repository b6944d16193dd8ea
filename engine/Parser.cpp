/*
 * Turns formula text into an expression tree in one left-to-right pass without recursion.
 * ParseFormula cuts, expands and normalizes the text, then ParseTokens draws nodes from NextToken
 * and moves them between the two stacks of the Formula: operands holds subtrees that are complete
 * so far, operators holds nodes still lacking a right child. A tighter operator takes a completed
 * subtree apart again, and Cascade later puts it back together. Bracket depth is folded into the
 * priorities, so brackets leave no node in the tree.
 */
#include "engine/Parser.h"

#include <exception>
#include <limits>
#include <memory>

#include "platform/Decimal.h"
#include "platform/Utf8.h"

namespace {


// Operator characters are ASCII, so the lexer works on the UTF-8 bytes: a run
// ends at the first operator byte, and the bytes of a multi-byte character
// never match one.
bool IsOperatorByte(char c) {
  switch (c) {
    case '+': case '-': case '*': case '/': case '^':
    case '(': case ')': case '!': case '&': case '|':
      return true;
    default:
      return false;
  }
}
// Above every operator priority, so the reopening loop in ParseTokens stops at a leaf.
constexpr std::int32_t kOperandPriority = std::numeric_limits<std::int32_t>::max();

template <class Char>
bool IsDigit(Char c) {
  return c >= '0' && c <= '9';
}

// Eight exceeds the largest base, 6, so an operator inside a bracket outranks those outside it: in
// (a+b)*c the + has 8 + 1 = 9 against 2 for the *.
std::int32_t PriorityAt(std::int32_t depth, std::int32_t base) { return 8 * depth + base; }

// Pushes a node on a stack, freeing it when the push itself fails, so that
// every node is always either on a stack or inside a node that is.
void PushNode(Stack<Operand*>& stack, Operand* node) {
  try {
    stack.Push(node);
  } catch (...) {
    DestroyTree(node);
    throw;
  }
}

void ClearStack(Stack<Operand*>& stack) {
  while (!stack.Empty()) DestroyTree(stack.Pop());
  stack.ReleaseSpare();
}

}  // namespace

// Compacts in place, which works because out never passes the byte being read: "a + 1,5" becomes
// "a+1.5".
void NormalizeFormulaText(std::string& text) {
  std::size_t out = 0;
  for (char c : text) {
    if (c == ' ') continue;
    text[out++] = c == ',' ? '.' : c;
  }
  text.resize(out);
}

bool IsPolynomialShorthand(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first != std::string_view::npos && text[first] == '[';
}

bool IsOperatorChar(const std::u32string& set, char32_t c) {
  return c == 0 || set.find(c) != std::u32string::npos;
}

namespace {

// One scan with a flag for each part already met. 1.5e-3 passes; 1e5.2 fails because no point may
// follow the exponent, and 1e fails because the exponent may not end the text. A sign counts only
// straight after e or E, so -5 is no number here.
template <class Char>
bool NumberTest(std::basic_string_view<Char> text) {
  bool point = false, exponent = false, sign = false, digit = false;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' || c == ',') {
      if (point || exponent) return false;
      point = true;
    } else if (c == 'e' || c == 'E') {
      // An exponent needs a digit before it: ".e5" is no number.
      if (exponent || i == 0 || i + 1 == n || !digit) return false;
      exponent = true;
    } else if (c == '+' || c == '-') {
      if (sign || i == 0 || i + 1 == n || (text[i - 1] != 'e' && text[i - 1] != 'E'))
        return false;
      sign = true;
    } else {
      return false;
    }
  }
  return true;
}

bool IsNumberBytes(std::string_view text) { return NumberTest(text); }

}  // namespace

bool IsNumberText(std::u32string_view text) { return NumberTest(text); }

// Returns a new node that the caller owns and moves pos past what was read; pos must lie inside
// text. Brackets get no priority, since they only change the depth.
Operand* NextToken(std::string_view text, std::size_t& pos, std::int32_t depth) {
  const char c = text[pos];
  Operand* token = nullptr;
  std::int32_t base = 0;
  switch (c) {
    case '!':
      token = new UnOperator(nullptr, "!");
      base = 6;
      break;
    case '&': base = 5; break;
    case '*': base = 2; break;
    case '+': base = 1; break;
    case '/': base = 2; break;
    case '^': base = 3; break;
    case '|': base = 4; break;
    case '-':
      // A minus anywhere else is binary, so ParseTokens refuses a*-b as two operators in a row.
      // The prefix form shares the base of *, below that of ^, so -a^b is read as -(a^b).
      if (pos == 0 || text[pos - 1] == '(') {
        token = new UnOperator(nullptr, "-");
        base = 2;
      } else {
        base = 1;
      }
      break;
    case '(':
    case ')': {
      token = new Bracket(c == '(');
      ++pos;
      return token;
    }
    default: {
      // A run: characters up to the next operator character, with the sign
      // of an exponent taken in (2e-3 is one run).
      const std::size_t n = text.size();
      const std::size_t start = pos;
      for (;;) {
        ++pos;
        // The digit before the e is required so that e-3 stays the letter e minus 3.
        if (pos < n && (text[pos] == '+' || text[pos] == '-') && pos >= 2 &&
            (text[pos - 1] == 'e' || text[pos - 1] == 'E') && IsDigit(text[pos - 2]))
          ++pos;
        if (pos >= n || IsOperatorByte(text[pos])) break;
      }
      const std::string_view run = text.substr(start, pos - start);
      // Any run before an opening bracket is a function name, even a single letter. pos stays on
      // the bracket, which becomes the next token.
      if (pos < n && text[pos] == '(') {
        token = new UnOperator(nullptr, std::string(run));
        token->priority = PriorityAt(depth, 6);
        return token;
      }
      std::size_t at = 0;
      const char32_t first = vx::DecodeUtf8(run, at);
      // DecodeUtf8 has moved at past the first character, so this holds for a single character of
      // several bytes too.
      if (at == run.size()) {  // one character
        token = IsDigit(first) ? NewNumber(static_cast<double>(first - U'0')) : NewLetter(first);
      } else if (IsNumberBytes(run)) {
        token = NewNumber(vx::ReadDecimalNearest(run));
      } else {
        throw AException("Попытка чтения " + std::string(run) +
                         " как операнда. Операнд должен состоять из одного символа или быть числом");
      }
      token->priority = kOperandPriority;
      return token;
    }
  }
  if (!token) token = new BinOperator(nullptr, nullptr, static_cast<char32_t>(c));
  token->priority = PriorityAt(depth, base);
  ++pos;
  return token;
}

namespace {

// What the token before the current one was; the syntax checks refer to it.
enum class Prev { None, Operand, Unary, Binary, Open, Close };

// Completes the operators that a finished subtree c owes.
void Cascade(Formula& f, Operand* c) {
  // pending counts the waiting operators that c must still complete, each result becoming the
  // right child of the next. In 1+2*f(3) the closing bracket completes f, which owes the *; that *
  // owes the + it had reopened, so the loop goes on with it. A prefix operator with nothing before
  // it keeps its count, and the empty stack ends the loop.
  while (c->pending > 0 && !f.operators.Empty()) {
    Operand* argument = f.operands.Pop();
    Operand* d = f.operators.Pop();
    d->right = argument;
    PushNode(f.operands, d);
    --c->pending;
    if (c->pending == 0 && f.operands.Top()->pending > 0) c = f.operands.Top();
  }
}

const char* const kAfterBracket = "После скобки ожидался оператор или конец выражения";
// Priorities are 8 * depth + base in 32 bits: a text of more than 2^28
// unbalanced brackets is refused before they could overflow.
constexpr std::int32_t kMaxDepth = (std::numeric_limits<std::int32_t>::max() - 6) / 8;
const char* const kTooDeep = "Слишком большая глубина вложенности скобок";

void ParseTokens(Formula& f, std::string_view u, char32_t letter1, int value1,
                 char32_t letter2, int value2) {
  Stack<Operand*>& operands = f.operands;
  Stack<Operand*>& operators = f.operators;
  Prev prev = Prev::None;
  std::size_t pos = 0;
  while (pos < u.size()) {
    // Owns the node until a stack or a parent takes it. Where a plain Push is used, release()
    // comes after it, so a push that throws still frees the node.
    std::unique_ptr<Operand> token(NextToken(u, pos, f.depth));
    switch (token->nodeClass) {
      case Operand::Class::Leaf: {
        // Only leaves are replaced, not function names. The value enters as one number, so n^2
        // with n = -3 squares -3. A letter of 0 turns its substitution off, and the first wins if
        // both are equal.
        if (token->kind == 2 && letter1 != 0 && token->letter == letter1) {
          token.reset(NewNumber(value1));
          token->priority = kOperandPriority;
        } else if (token->kind == 2 && letter2 != 0 && token->letter == letter2) {
          token.reset(NewNumber(value2));
          token->priority = kOperandPriority;
        }
        if (prev == Prev::Close) throw AException(kAfterBracket);
        // Right after an opening bracket the operand is kept apart, as the bracket may go on: in
        // 2*(a+b) the * must wait for the whole sum.
        if (prev != Prev::Open && !operators.Empty()) {
          Operand* t = operators.Pop();
          t->right = token.release();
          PushNode(operands, t);
        } else {
          operands.Push(token.get());
          token.release();
        }
        Cascade(f, operands.Top());
        prev = Prev::Operand;
        break;
      }
      case Operand::Class::Unary:
        if (prev == Prev::Close) throw AException(kAfterBracket);
        // An operand directly before '!' would otherwise be left behind.
        if (prev == Prev::Operand) throw AException("Отсутствует оператор перед !");
        // Once it has its argument, a prefix operator or call is itself the right operand of the
        // operator before it: in 2*f(a), f then goes to the *.
        token->pending = 1;
        operators.Push(token.get());
        token.release();
        prev = Prev::Unary;
        break;
      case Operand::Class::Binary: {
        if (prev == Prev::Binary) throw AException("Два оператора подряд");
        if (prev == Prev::Unary) throw AException("Отсутствует операнд или параметр функции");
        if (prev == Prev::Open || operands.Empty())
          throw AException("Отсутствует левый операнд у оператора");
        Operand* x = token.get();
        // Reopen the completed operators that bind weaker than x.
        while (operands.Top()->priority < x->priority && operands.Top()->right) {
          Operand*& top = operands.Top();
          Operand* m = top;
          // The right child takes over the slot of m; clearing m->right then keeps a single owner
          // for that subtree.
          top = m->right;
          m->right = nullptr;
          PushNode(operators, m);
          ++x->pending;
        }
        x->left = operands.Pop();
        operators.Push(x);
        token.release();
        prev = Prev::Binary;
        break;
      }
      default: {
        const bool open = static_cast<Bracket*>(token.get())->isOpen;
        if (open) {
          if (prev == Prev::Close) throw AException(kAfterBracket);
          if (f.depth >= kMaxDepth) throw AException(kTooDeep);
          ++f.depth;
          prev = Prev::Open;
          break;
        }
        if (prev == Prev::Binary) throw AException("Отсутствует правый операнд у оператора");
        if (prev == Prev::Open) throw AException("Отсутствует выражение в скобках");
        if (prev == Prev::Unary) throw AException("Закрывающая скобка в недопустимом месте");
        if (f.depth <= -kMaxDepth) throw AException(kTooDeep);
        --f.depth;
        // Hands the bracket's content to the operator waiting for it; with none waiting, as in
        // (a+b), it just stays an operand. Doubled brackets can complete an outer operator early:
        // in 3*(2+((a))*5) the second closing bracket completes the first *, and the next *
        // reopens both it and the +.
        if (!operators.Empty()) {
          Operand* argument = operands.Pop();
          Operand* w = operators.Pop();
          w->right = argument;
          PushNode(operands, w);
          Cascade(f, w);
        }
        prev = Prev::Close;
        break;
      }
    }
  }
  // Surplus closing brackets take the depth below zero, so this refuses both (a and a).
  if (f.depth != 0)
    throw AException("Число открывающихся и закрывающихся скобок не совпадает");
  if (!operators.Empty())
    throw AException("Отсутствует правый операнд у оператора или аргумент функции");
  Operand* result = operands.Pop();
  if (!operands.Empty()) {
    // Back on the stack, so that the cleanup in ParseFormula frees it.
    PushNode(operands, result);
    throw AException("Отсутствует оператор между операндами");
  }
  // The old tree goes only now, so a text that fails to parse leaves the earlier root in place.
  DestroyTree(f.root);
  f.root = result;
}

}  // namespace

// Works on text in place, so the caller gets it back expanded and normalized. An empty text is no
// error: it clears the formula.
void ParseFormula(Formula& formula, std::string& text, char32_t letter1, int value1,
                  char32_t letter2, int value2) {
  // The end of the text is its first NUL character.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  if (text.empty()) {
    DestroyTree(formula.root);
    formula.root = nullptr;
    return;
  }
  try {
    if (IsPolynomialShorthand(text)) {
      // Polynomial shorthand: [a;b;c] is a+%*(b+%*(c)).
      std::string rebuilt;
      rebuilt.reserve(text.size() * 2);
      int open = 0;
      for (char c : text) {
        if (c == ';') {
          rebuilt += "+%*(";
          ++open;
        } else if (c == ']') {
          // Closes every bracket the semicolons opened: [1;2;3] becomes 1+%*(2+%*(3)). Without the
          // ] they stay open and the depth test refuses the text.
          rebuilt.append(static_cast<std::size_t>(open), ')');
          open = 0;
        } else if (c != '[') {
          rebuilt.push_back(c);
        }
      }
      text.swap(rebuilt);
    }
    // Must come before the lexer, which looks at the byte just before a minus: in "( -a" the space
    // would make it binary.
    NormalizeFormulaText(text);
    const std::string_view u = text;
    formula.depth = 0;
    ClearStack(formula.operands);
    ClearStack(formula.operators);
    ParseTokens(formula, u, letter1, value1, letter2, value2);
    formula.operands.ReleaseSpare();
    formula.operators.ReleaseSpare();
  } catch (const AException&) {
    ClearStack(formula.operands);
    ClearStack(formula.operators);
    throw;
  } catch (const std::exception&) {
    ClearStack(formula.operands);
    ClearStack(formula.operators);
    throw std::exception();
  }
}
