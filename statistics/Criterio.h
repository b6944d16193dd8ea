#pragma once
// The window "Проверка статистических гипотез": the hypothesis under test
// (a distribution and its parameters), the significance level, the
// settings of the Pearson test, the Kolmogorov test of the sample of the
// random-variables page, and the fields of the results. The sample comes
// through OnReadSample, which the page sets each time it opens the window.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "forms/Controls.h"
#include "statistics/Distributions.h"

class TForm28 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm28(QWidget* Owner = nullptr);
  ~TForm28() override;

  // ---- controls
  forms::ComboBox* ComboBox6;  // "Распределение", indexes as stats::DistributionIndex
  forms::Edit* Edit4;          // "Функция распределения", the user's F
  // "M[X] =", "sqrt( D[X] ) =", "P =", "a =".
  forms::Edit *Edit12, *Edit14, *Edit13, *Edit15;
  forms::Edit* Edit3;  // "p = ", the significance level
  forms::Edit* Edit8;  // "(1-p)*100% =", the confidence in percent
  forms::Edit* Edit1;  // the Pearson test's "m = "
  forms::Edit* Edit2;  // the Pearson test's "k = "
  forms::Button* Button1;  // the Pearson test's "Проверка гипотезы"
  forms::Button* Button2;  // the Kolmogorov test's "Проверка гипотезы"
  // The statistics: "V  = ", "K+ = ", "K- = ".
  forms::Edit *Edit9, *Edit11, *Edit10;
  // The Pearson test's percent points: the achieved level, the reliability
  // degree and the verdict.
  forms::Edit *Edit5, *Edit6, *Edit7;
  forms::Button *Button3, *Button4;  // "Очистить", "Закрыть"

  // ---- members
  // The sample source, set by the main window on every opening; without one
  // a test finds an empty sample.
  std::function<std::vector<double>()> OnReadSample;
  // The sample of the running test; empty between tests.
  std::vector<double> Sample;
  std::int32_t SampleSize = 0;
  double SignificanceLevel = 0;  // p of the last Pearson test
  double Mean = 0;               // M
  double Deviation = 1;          // sigma
  double Probability = 0.5;      // P
  double Order = 1;              // a
  std::int32_t ParameterCount = 0;  // m of the Pearson test
  std::int32_t IntervalCount = 0;   // k of the Pearson test
  // The selected entry of ComboBox6; -1 while none is.
  std::int32_t Distribution = stats::Uniform;
  // The user's distribution function, translated anew by each test.
  Formula UserCdf;
  char32_t UserCdfVariable = 0;
  // The percent-point table of the Pearson test (System/Pirson.pro under
  // StartFolder): 100 rows of 21 numbers once loaded.
  std::vector<std::array<double, 21>> PercentPoints;
  std::uint8_t TableNotLoaded = 1;
  std::string StartFolder;  // the current directory at creation

  // ---- event handlers
  void FormShow(QObject* Sender);
  void FormDestroy(QObject* Sender);
  void Edit12Change(QObject* Sender);  // Mean
  void Edit14Change(QObject* Sender);  // Deviation
  void Edit13Change(QObject* Sender);  // Probability
  void Edit15Change(QObject* Sender);  // Order
  void ComboBox6Change(QObject* Sender);
  void Edit3Change(QObject* Sender);
  void Button1Click(QObject* Sender);  // the Pearson test
  void Button2Click(QObject* Sender);  // the Kolmogorov test
  void Button3Click(QObject* Sender);  // clear the fields
  void Button4Click(QObject* Sender);  // hide the window

 private:
  void BuildControls();
  // The sample fetched through OnReadSample into Sample and SampleSize.
  void FetchSample();
  // Sample emptied and SampleSize 0.
  void ReleaseSample();
  // The warning shown when N * p < 5, p read from Edit3.
  void WarnOfSmallSample();
  // Edit4 translated into UserCdf and UserCdfVariable.
  void TranslateUserCdf();
  // The first-run notice, then PercentPoints read from StartFolder's
  // System/Pirson.pro; a failed load keeps no part of it.
  void LoadPercentPoints();
  // Edit5, Edit6 and Edit7 from V under r degrees of freedom at level p.
  void ShowPercentPoints(double v, std::int64_t r, double p);
  // The distribution and parameters of the members.
  stats::Hypothesis CurrentHypothesis() const;
};

// The one TForm28 window; set by the window set when it creates it.
extern TForm28* Form28;
