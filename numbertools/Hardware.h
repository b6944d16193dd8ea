#pragma once
// The window "Машинные представления": how numbers are stored in machine
// words. The group "Целочисленные" relates an integer in the bases 10, 16,
// 8 and 2 to its 8-, 16- and 32-bit words, signed or unsigned; the group
// "Вещественные" relates a real in the same bases to its IBM-370,
// PDP-11/VAX and IEEE representations in three sizes. The calculator opens
// it with its display value in the reals' base-10 field (Edit11).
//
// Fields that follow each other while the user types: a handler that
// writes fields sets Busy, and the change handlers return at once while it
// is set. Failures show the notices "Переполнение" (a base conversion) and
// "Ошибка" (a word or representation) instead of a box.
#include <cstdint>
#include <functional>
#include <string>

#include "forms/Controls.h"

class TForm25 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm25(QWidget* Owner = nullptr);

  // The main window's number-base conversions, handed over at its first
  // show: a value in a base (2 to 36) to its text with the given count of
  // fraction digits, and a text to its value, each with the indicator label
  // it shows when a value does not fit.
  std::function<std::string(long double value, std::int32_t base, forms::Label* indicator,
                            std::int32_t fractionDigits)>
      OnFormatInBase;
  std::function<long double(const std::string& text, std::int32_t base, forms::Label* indicator)>
      OnParseInBase;

  // Integers.
  forms::Edit* Edit1;  // "BYTE"
  forms::Edit* Edit2;  // "16bit-WORD"
  forms::Edit* Edit3;  // "32-bit WORD"
  forms::Edit* Edit7;  // bases 10, 16, 8, 2
  forms::Edit* Edit8;
  forms::Edit* Edit9;
  forms::Edit* Edit10;
  forms::RadioGroup* RadioGroup2;  // 0 signed, 1 unsigned
  forms::Label* Label16;           // "Переполнение"
  forms::Label* Label18;           // "Ошибка"
  forms::Button* Button3;          // "Comp <== Math"
  forms::Button* Button4;          // "Comp ==> Math"
  forms::Button* Button6;          // "Очистить всё"

  // Reals.
  forms::Edit* Edit4;  // "IBM-370"
  forms::Edit* Edit5;  // "PDP-11, VAX"
  forms::Edit* Edit6;  // "IEEE (PC)"
  forms::Edit* Edit11;  // bases 10, 16, 8, 2
  forms::Edit* Edit12;
  forms::Edit* Edit13;
  forms::Edit* Edit14;
  forms::RadioGroup* RadioGroup1;  // 0 short, 1 double, 2 extended
  forms::Label* Label14;           // "Переполнение"
  forms::Label* Label17;           // "Ошибка"
  forms::Button* Button1;          // "Comp <== Math"
  forms::Button* Button2;          // "Comp ==> Math"
  forms::Button* Button5;          // "Очистить всё"

  bool Busy = false;
  // The fills of word extension: 32 "0" and 32 "1" digits.
  const std::string ZeroBits;
  const std::string OneBits;
  // The last value taken apart: |value| = 0.1 MantissaBits... x 2^BinaryExponent
  // (120 mantissa digits, none for zero).
  int SignBit = 0;
  std::int32_t BinaryExponent = 0;
  std::string MantissaBits;

  void FormShow(QObject* Sender);
  void Edit7Change(QObject* Sender);
  void Edit8Change(QObject* Sender);
  void Edit9Change(QObject* Sender);
  void Edit10Change(QObject* Sender);
  void Edit1Change(QObject* Sender);
  void Edit2Change(QObject* Sender);
  void Edit3Change(QObject* Sender);
  void Button3Click(QObject* Sender);
  void Button4Click(QObject* Sender);
  void Button6Click(QObject* Sender);
  void Edit11Change(QObject* Sender);
  void Edit12Change(QObject* Sender);
  void Edit13Change(QObject* Sender);
  void Edit14Change(QObject* Sender);
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
  void Button5Click(QObject* Sender);

  // Takes apart the value of Edit11 (empty: 0) into SignBit, BinaryExponent
  // and MantissaBits; false, with "Переполнение" shown, for a value that is
  // not finite.
  bool DecomposeReal();

  QSize sizeHint() const override;

 protected:
  // Enter in a field runs its group's "Comp <== Math".
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildIntegerGroup(class QBoxLayout* column);
  void BuildRealGroup(QBoxLayout* column);
  bool Signed() const;
  void IntegerBaseChange(int field);
  void WordChange(int field);
  void RealBaseChange(int field);

  forms::GroupBox* integers_;
  forms::GroupBox* reals_;
};

// The one TForm25 window; set by the window set when it creates it.
extern TForm25* Form25;
