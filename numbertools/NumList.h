#pragma once
// The window "Наборы чисел": a set of numbers typed one per line. It loads
// and saves the set as a number set file (numbertools/NumberSetFile.h),
// computes the greatest common divisor, the least common multiple, the sum,
// the product, the minimum and the maximum of the set into its single-line
// field, exports the set as an HTML page, and factorises the number of the
// single-line field into primes, listed in the memo.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/Glyphs.h"

class TForm24 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm24(QWidget* Owner = nullptr);
  ~TForm24() override;

  // ---- controls
  forms::Memo* Memo1;  // the set, one value per line
  forms::Edit* Edit1;  // every result; the number factorised
  forms::Button *Button2, *Button1;  // load, save
  forms::Button *Button3, *Button4, *Button6, *Button7, *Button8, *Button9;  // НОД ... Max
  forms::Button* Button5;             // factorisation
  forms::SpeedButton* SpeedButton1;   // HTML export
  // The number set dialogs; the random-variables page uses them too.
  forms::OpenDialog OpenDialog1;
  forms::SaveDialog SaveDialog1;

  // The folder whose "\System\Primes.pro" is the prime table: the current
  // folder when the window is created (the base folder at start-up), set
  // again by the calculator each time it opens the window.
  std::string StartFolder;
  // The prime table, read by the first factorisation of a run: PrimeCount
  // primes, then -1; null until then.
  std::unique_ptr<std::int64_t[]> PrimeTable;
  std::int32_t PrimeCount = 0;
  bool PrimesLoaded = false;

  // ---- event handlers
  void Button2Click(QObject* Sender);  // "Загрузить"
  void Button1Click(QObject* Sender);  // "Сохранить"
  void Button3Click(QObject* Sender);  // "НОД"
  void Button4Click(QObject* Sender);  // "НОК"
  void Button6Click(QObject* Sender);  // "Сумма"
  void Button7Click(QObject* Sender);  // "Произв."
  void Button8Click(QObject* Sender);  // "Min"
  void Button9Click(QObject* Sender);  // "Max"
  void Button5Click(QObject* Sender);  // "Разложение"
  void SpeedButton1Click(QObject* Sender);

 private:
  void BuildControls();
  // The lines of the memo; AException for an empty one.
  std::vector<std::string> SetLines() const;
  // The lines read as integers (atol) and as extended reals (after
  // CommaToPoint).
  std::vector<std::int32_t> IntegerValues() const;
  std::vector<long double> RealValues() const;
  // Shows a real result by the output-format settings.
  void ShowReal(long double value);
  // Reads the prime table after the first-run notice.
  void LoadPrimeTable();
};

// The one TForm24 window; set by the window set when it creates it.
extern TForm24* Form24;
