// The kernels of one instruction set, included once by each of
// KernelsSse2.cpp, KernelsAvx2.cpp and KernelsAvx512.cpp after they define,
// inside namespace vx::kernels::detail::<their own>:
//   struct V       vector of doubles: T, kLanes, Load, Store, Set1, Zero,
//                  Add, Sub, Mul, Div (unaligned loads and stores), Abs,
//                  Finite (whether every lane of two vectors is finite)
//   kRealRows, kRealVectors        real tile: rows x (vectors * lanes)
//   kComplexRows, kComplexVectors  complex tile, the same in cells
// and compile it with -ffp-contract=off: every lane of a vector is one
// cell, which takes its products and sums one by one in k's order, as the
// plain loop does. No library templates are used here (see KernelSet.h).

constexpr int kLanes = V::kLanes;
constexpr int kRealCols = kRealVectors * kLanes;
constexpr int kComplexCols = kComplexVectors * kLanes;

inline int Min(int a, int b) { return a < b ? a : b; }

// ---------------------------------------------------------------- real

// A full tile: c[r] points at the tile's first cell of row r; ap holds
// a's rows k by k (kRealRows values a k), bp b's strip.
template <bool Subtract>
inline void RealTile(bool fromZero, int depth, const double* ap, const double* bp, double* const* c) {
  typename V::T acc[kRealRows][kRealVectors];
#pragma GCC unroll 16
  for (int r = 0; r < kRealRows; ++r)
#pragma GCC unroll 4
    for (int v = 0; v < kRealVectors; ++v) acc[r][v] = fromZero ? V::Zero() : V::Load(c[r] + v * kLanes);
  for (int k = 0; k < depth; ++k) {
    typename V::T b[kRealVectors];
#pragma GCC unroll 4
    for (int v = 0; v < kRealVectors; ++v) b[v] = V::Load(bp + k * kRealCols + v * kLanes);
#pragma GCC unroll 16
    for (int r = 0; r < kRealRows; ++r) {
      const typename V::T f = V::Set1(ap[k * kRealRows + r]);
#pragma GCC unroll 4
      for (int v = 0; v < kRealVectors; ++v) {
        const typename V::T p = V::Mul(f, b[v]);
        acc[r][v] = Subtract ? V::Sub(acc[r][v], p) : V::Add(acc[r][v], p);
      }
    }
  }
#pragma GCC unroll 16
  for (int r = 0; r < kRealRows; ++r)
#pragma GCC unroll 4
    for (int v = 0; v < kRealVectors; ++v) V::Store(c[r] + v * kLanes, acc[r][v]);
}

template <bool Subtract>
void RealCells(const Pass<double>& p, int i0, int i1, int j0, int j1, double* ap) {
  const int depth = p.depth;
  for (int i = i0; i < i1; i += kRealRows) {
    const int rows = Min(kRealRows, i1 - i);
    // a's rows k by k, missing rows as zeros.
    for (int r = 0; r < kRealRows; ++r) {
      const double* row = r < rows ? p.a[i + r] + p.ak : nullptr;
      for (int k = 0; k < depth; ++k) ap[k * kRealRows + r] = row ? row[k] : 0.0;
    }
    for (int j = j0; j < j1; j += kRealCols) {
      const int cols = Min(kRealCols, j1 - j);
      const double* bp = p.packed + static_cast<long>(j / kRealCols) * depth * kRealCols;
      double* c[kRealRows];
      if (rows == kRealRows && cols == kRealCols) {
        for (int r = 0; r < kRealRows; ++r) c[r] = p.c[i + r] + p.cj + j;
        RealTile<Subtract>(p.fromZero, depth, ap, bp, c);
        continue;
      }
      // An edge tile works on a copy of its cells.
      double edge[kRealRows][kRealCols] = {};
      for (int r = 0; r < kRealRows; ++r) c[r] = edge[r];
      if (!p.fromZero)
        for (int r = 0; r < rows; ++r)
          for (int t = 0; t < cols; ++t) edge[r][t] = p.c[i + r][p.cj + j + t];
      RealTile<Subtract>(p.fromZero, depth, ap, bp, c);
      for (int r = 0; r < rows; ++r)
        for (int t = 0; t < cols; ++t) p.c[i + r][p.cj + j + t] = edge[r][t];
    }
  }
}

void Real(const Pass<double>& p, int i0, int i1, int j0, int j1, double* scratch) {
  if (p.subtract)
    RealCells<true>(p, i0, i1, j0, j1, scratch);
  else
    RealCells<false>(p, i0, i1, j0, j1, scratch);
}

// ---------------------------------------------------------------- complex

// One tile over split parts: re[r] and im[r] are the tile's row r (the
// caller copies the cells in and out). ap holds, k by k, each row's a(i, k)
// as (real, imaginary); bp the strip, per k the real parts then the
// imaginary ones. A product is (ar br - ai bi, ar bi + ai br), then the
// sum part by part, as the plain loop's complex operations are.
template <bool Subtract>
inline void ComplexTile(bool fromZero, int depth, const double* ap, const double* bp,
                        double (*re)[kComplexCols], double (*im)[kComplexCols]) {
  typename V::T accRe[kComplexRows][kComplexVectors], accIm[kComplexRows][kComplexVectors];
#pragma GCC unroll 16
  for (int r = 0; r < kComplexRows; ++r)
#pragma GCC unroll 4
    for (int v = 0; v < kComplexVectors; ++v) {
      accRe[r][v] = fromZero ? V::Zero() : V::Load(re[r] + v * kLanes);
      accIm[r][v] = fromZero ? V::Zero() : V::Load(im[r] + v * kLanes);
    }
  for (int k = 0; k < depth; ++k) {
    typename V::T bRe[kComplexVectors], bIm[kComplexVectors];
    const double* bk = bp + k * 2 * kComplexCols;
#pragma GCC unroll 4
    for (int v = 0; v < kComplexVectors; ++v) {
      bRe[v] = V::Load(bk + v * kLanes);
      bIm[v] = V::Load(bk + kComplexCols + v * kLanes);
    }
#pragma GCC unroll 16
    for (int r = 0; r < kComplexRows; ++r) {
      const typename V::T ar = V::Set1(ap[(k * kComplexRows + r) * 2]);
      const typename V::T ai = V::Set1(ap[(k * kComplexRows + r) * 2 + 1]);
#pragma GCC unroll 4
      for (int v = 0; v < kComplexVectors; ++v) {
        const typename V::T pr = V::Sub(V::Mul(ar, bRe[v]), V::Mul(ai, bIm[v]));
        const typename V::T pi = V::Add(V::Mul(ar, bIm[v]), V::Mul(ai, bRe[v]));
        accRe[r][v] = Subtract ? V::Sub(accRe[r][v], pr) : V::Add(accRe[r][v], pr);
        accIm[r][v] = Subtract ? V::Sub(accIm[r][v], pi) : V::Add(accIm[r][v], pi);
      }
    }
  }
#pragma GCC unroll 16
  for (int r = 0; r < kComplexRows; ++r)
#pragma GCC unroll 4
    for (int v = 0; v < kComplexVectors; ++v) {
      V::Store(re[r] + v * kLanes, accRe[r][v]);
      V::Store(im[r] + v * kLanes, accIm[r][v]);
    }
}

template <bool Subtract>
void ComplexCells(const Pass<std::complex<double>>& p, int i0, int i1, int j0, int j1, double* ap) {
  const int depth = p.depth;
  // A complex cell is two doubles, real part first.
  auto parts = [](const std::complex<double>* x) { return reinterpret_cast<const double*>(x); };
  for (int i = i0; i < i1; i += kComplexRows) {
    const int rows = Min(kComplexRows, i1 - i);
    for (int r = 0; r < kComplexRows; ++r) {
      const double* row = r < rows ? parts(p.a[i + r] + p.ak) : nullptr;
      for (int k = 0; k < depth; ++k) {
        ap[(k * kComplexRows + r) * 2] = row ? row[2 * k] : 0.0;
        ap[(k * kComplexRows + r) * 2 + 1] = row ? row[2 * k + 1] : 0.0;
      }
    }
    for (int j = j0; j < j1; j += kComplexCols) {
      const int cols = Min(kComplexCols, j1 - j);
      const double* bp = p.packed + static_cast<long>(j / kComplexCols) * depth * 2 * kComplexCols;
      double re[kComplexRows][kComplexCols] = {}, im[kComplexRows][kComplexCols] = {};
      if (!p.fromZero)
        for (int r = 0; r < rows; ++r) {
          const double* cell = parts(p.c[i + r] + p.cj + j);
          for (int t = 0; t < cols; ++t) re[r][t] = cell[2 * t], im[r][t] = cell[2 * t + 1];
        }
      ComplexTile<Subtract>(p.fromZero, depth, ap, bp, re, im);
      for (int r = 0; r < rows; ++r) {
        double* cell = reinterpret_cast<double*>(p.c[i + r] + p.cj + j);
        for (int t = 0; t < cols; ++t) cell[2 * t] = re[r][t], cell[2 * t + 1] = im[r][t];
      }
    }
  }
}

void Complex(const Pass<std::complex<double>>& p, int i0, int i1, int j0, int j1, double* scratch) {
  if (p.subtract)
    ComplexCells<true>(p, i0, i1, j0, j1, scratch);
  else
    ComplexCells<false>(p, i0, i1, j0, j1, scratch);
}

// ---------------------------------------------------------------- rows

void SubtractMultiple(double* target, const double* source, double f, int from, int to) {
  const typename V::T fv = V::Set1(f);
  int k = from;
  for (; k + kLanes <= to; k += kLanes)
    V::Store(target + k, V::Sub(V::Load(target + k), V::Mul(fv, V::Load(source + k))));
  for (; k < to; ++k) target[k] = target[k] - f * source[k];
}

void Divide(double* target, double d, int from, int to) {
  const typename V::T dv = V::Set1(d);
  int k = from;
  for (; k + kLanes <= to; k += kLanes) V::Store(target + k, V::Div(V::Load(target + k), dv));
  for (; k < to; ++k) target[k] = target[k] / d;
}

int SubtractMultipleBounded(double* target, const double* source, double f, double* bound,
                            const double* sourceBound, double size, double factor, double unit, int from,
                            int to) {
  const typename V::T fv = V::Set1(f), sizev = V::Set1(size), factorv = V::Set1(factor), unitv = V::Set1(unit),
                      two = V::Set1(2.0);
  int k = from;
  for (; k + kLanes <= to; k += kLanes) {
    const typename V::T s = V::Load(source + k), t = V::Load(target + k);
    const typename V::T product = V::Mul(fv, s), difference = V::Sub(t, product);
    if (!V::Finite(product, difference)) break;
    const typename V::T carried = V::Add(V::Mul(sizev, V::Load(sourceBound + k)), V::Mul(factorv, V::Abs(s)));
    const typename V::T rounded = V::Mul(unitv, V::Add(V::Abs(t), V::Mul(two, V::Abs(product))));
    V::Store(bound + k, V::Add(V::Load(bound + k), V::Add(carried, rounded)));
    V::Store(target + k, difference);
  }
  return k;
}

int SubtractMultipleFinite(double* target, const double* source, double f, int from, int to) {
  const typename V::T fv = V::Set1(f);
  int k = from;
  for (; k + kLanes <= to; k += kLanes) {
    const typename V::T product = V::Mul(fv, V::Load(source + k)), difference = V::Sub(V::Load(target + k), product);
    if (!V::Finite(product, difference)) break;
    V::Store(target + k, difference);
  }
  return k;
}

constexpr KernelSet kKernels = {kRealRows,         kRealCols, kComplexRows,
                                kComplexCols,      &Real,     &Complex,
                                &SubtractMultiple, &Divide,   &SubtractMultipleBounded,
                                &SubtractMultipleFinite};
