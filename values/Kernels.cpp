#include "values/Kernels.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cfenv>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "values/KernelSet.h"

namespace vx::kernels {
namespace {

using Complex = std::complex<double>;
using detail::KernelSet;
using detail::Pass;

// Depth of one pass over the cells: later passes go on from the values the
// earlier ones left, so each cell's sum still runs over k in order.
constexpr int kDepthBlock = 512;
// Columns of b one task works through (doubles of one packed row): with the
// depth block they stay in the second-level cache while the task's rows of
// a pass by.
constexpr int kChunkDoubles = 240;
// Row tiles of one task.
constexpr int kTaskTiles = 4;
// Below this many products (m * n * depth) an operation stays on the
// calling thread: waking the workers costs more than they save.
constexpr double kSerialProducts = 8.0e6;
// How long a worker watches for the next job before it sleeps.
constexpr std::chrono::microseconds kWatch{200};
std::atomic<double> g_serialProducts{kSerialProducts};

// ---------------------------------------------------------------- instruction sets

bool ProcessorRuns(Isa isa) {
  __builtin_cpu_init();  // may run before the library's own initialisation
  switch (isa) {
    case Isa::Avx512: return __builtin_cpu_supports("avx512f");
    case Isa::Avx2: return __builtin_cpu_supports("avx2");
    default: return true;
  }
}

const KernelSet& KernelsOf(Isa isa) {
  switch (isa) {
    case Isa::Avx512: return detail::kAvx512Kernels;
    case Isa::Avx2: return detail::kAvx2Kernels;
    default: return detail::kSse2Kernels;
  }
}

Isa Widest() {
  for (Isa isa : {Isa::Avx512, Isa::Avx2})
    if (ProcessorRuns(isa)) return isa;
  return Isa::Sse2;
}

std::atomic<Isa> g_isa{Widest()};

// ---------------------------------------------------------------- threads

int ProcessorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::atomic<int> g_threads{0};  // 0: not yet set

// Workers that wait for jobs. One job runs at a time: a caller that finds
// the workers busy (another thread of the program in a large operation)
// does its work alone. Tasks are claimed one by one, the caller claiming
// too, and the caller returns once every task is done: a worker that wakes
// late finds nothing left and does not hold it up. Each job carries the
// caller's floating-point environment, which a worker takes before its
// first task of the job.
class Workers {
 public:
  using Task = void (*)(const void* job, int task, int participant);

  // task(job, t, participant) for every t < tasks, on up to `threads`
  // threads: the caller is participant 0, workers 1, 2, ...
  void Run(int tasks, int threads, Task task, const void* job) {
    threads = std::min(threads, tasks);
    std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
    if (threads > 1 && busy.owns_lock()) threads = Start(threads);
    if (threads <= 1 || !busy.owns_lock()) {
      for (int t = 0; t < tasks; ++t) task(job, t, 0);
      return;
    }
    std::uint64_t generation;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::fegetenv(&env_);
      task_ = task;
      job_ = job;
      tasks_ = tasks;
      wanted_ = threads - 1;
      finished_.store(0, std::memory_order_relaxed);
      generation = ++generation_;
      claim_.store(generation << 32, std::memory_order_release);
      published_.store(generation, std::memory_order_release);
    }
    wake_.notify_all();
    Work(generation, task, job, tasks, 0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == tasks; });
  }

 private:
  // Makes sure threads - 1 workers exist; returns how many threads there
  // are (fewer when the system refuses a thread).
  int Start(int threads) {
    while (static_cast<int>(threads_.size()) < threads - 1) {
      const int index = static_cast<int>(threads_.size()) + 1;
      try {
        threads_.emplace_back([this, index] { Loop(index); });
      } catch (...) {
        break;
      }
    }
    return std::min(threads, static_cast<int>(threads_.size()) + 1);
  }

  // Claims and runs tasks of job `generation` while there are any.
  void Work(std::uint64_t generation, Task task, const void* job, int tasks, int participant) {
    std::uint64_t claim = claim_.load(std::memory_order_acquire);
    for (;;) {
      if (claim >> 32 != generation || static_cast<int>(claim & 0xFFFFFFFFu) >= tasks) return;
      if (!claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel)) continue;
      task(job, static_cast<int>(claim & 0xFFFFFFFFu), participant);
      if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == tasks) {
        std::lock_guard<std::mutex> lock(mutex_);
        done_.notify_one();
      }
      claim = claim_.load(std::memory_order_acquire);
    }
  }

  void Loop(int index) {
    std::uint64_t seen = 0;
    std::fenv_t env;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (generation_ == seen) {
        // A factorisation hands out one job a panel, each soon after the
        // last: a worker watches for the next a while before it sleeps,
        // since waking it would cost more than the job's first tasks.
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + kWatch;
        for (int spin = 1; published_.load(std::memory_order_acquire) == seen; ++spin) {
#if defined(__x86_64__)
          __builtin_ia32_pause();  // leaves the core's other thread its share
#endif
          if (spin % 64 == 0 && std::chrono::steady_clock::now() > until) break;
        }
        lock.lock();
      }
      wake_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      if (index > wanted_) continue;
      const Task task = task_;
      const void* job = job_;
      const int tasks = tasks_;
      env = env_;
      lock.unlock();
      std::fesetenv(&env);
      Work(seen, task, job, tasks, index);
      lock.lock();
    }
  }

  std::mutex busy_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  // The job, under mutex_.
  std::uint64_t generation_ = 0;
  int wanted_ = 0, tasks_ = 0;
  Task task_ = nullptr;
  const void* job_ = nullptr;
  std::fenv_t env_{};
  // generation_, for workers watching for the next job without the lock.
  std::atomic<std::uint64_t> published_{0};
  // The job's generation (high half) and its next unclaimed task.
  std::atomic<std::uint64_t> claim_{0};
  std::atomic<int> finished_{0};
};

// Never destroyed: its threads wait for work until the process ends.
Workers& TheWorkers() {
  static Workers* workers = new Workers;
  return *workers;
}

// ---------------------------------------------------------------- passes

// b's columns [0, n) of rows [0, depth) in strips of `width` columns,
// k by k, padded with zeros (complex: real parts, then imaginary ones).
template <class E>
void PackStrips(int n, int depth, const E* const* b, int bj, int width, double* packed) {
  constexpr int kParts = std::is_same_v<E, Complex> ? 2 : 1;
  const int strips = (n + width - 1) / width;
  for (int s = 0; s < strips; ++s) {
    const int j0 = s * width, cols = std::min(width, n - j0);
    if constexpr (kParts == 1) {
      if (cols == width) {  // a full strip: each row's run as it stands
        for (int k = 0; k < depth; ++k) {
          const E* row = b[k] + bj + j0;
          std::copy(row, row + width, packed + (static_cast<std::size_t>(s) * depth + k) * width);
        }
        continue;
      }
    }
    for (int k = 0; k < depth; ++k) {
      double* out = packed + (static_cast<std::size_t>(s) * depth + k) * width * kParts;
      const E* row = b[k] + bj + j0;
      for (int t = 0; t < width; ++t) {
        const E x = t < cols ? row[t] : E(0.0);
        if constexpr (kParts == 2) {
          out[t] = x.real();
          out[width + t] = x.imag();
        } else {
          out[t] = x;
        }
      }
    }
  }
}

// The tasks of one pass: blocks of kTaskTiles row tiles, by chunks of
// columns (all row blocks of one chunk before the next, so that the
// chunk's packed columns are reused from the cache).
template <class E>
struct PassJob {
  Pass<E> pass;
  const KernelSet* kernels;
  int tileRows, chunkCols, rowBlocks;
  double* scratch;  // per participant
  std::size_t scratchSize;

  static void RunTask(const void* self, int t, int participant) {
    const PassJob& j = *static_cast<const PassJob*>(self);
    const int rowBlock = t % j.rowBlocks, chunk = t / j.rowBlocks;
    const int i0 = rowBlock * j.tileRows * kTaskTiles, i1 = std::min(j.pass.m, i0 + j.tileRows * kTaskTiles);
    const int c0 = chunk * j.chunkCols, c1 = std::min(j.pass.n, c0 + j.chunkCols);
    double* scratch = j.scratch + static_cast<std::size_t>(participant) * j.scratchSize;
    if constexpr (std::is_same_v<E, Complex>)
      j.kernels->complex(j.pass, i0, i1, c0, c1, scratch);
    else
      j.kernels->real(j.pass, i0, i1, c0, c1, scratch);
  }
};

}  // namespace

template <class E>
void MultiplyAccumulate(bool subtract, bool fromZero, int m, int n, int depth, E* const* c,
                        int cj, const E* const* a, int ak, const E* const* b, int bj, bool spread) {
  if (m <= 0 || n <= 0) return;
  if (depth <= 0) {
    if (fromZero)
      for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) c[i][cj + j] = E(0.0);
    return;
  }
  constexpr bool kComplex = std::is_same_v<E, Complex>;
  constexpr std::size_t kParts = kComplex ? 2 : 1;
  const KernelSet& kernels = KernelsOf(g_isa.load(std::memory_order_relaxed));
  const int tileRows = kComplex ? kernels.complexRows : kernels.realRows;
  const int width = kComplex ? kernels.complexCols : kernels.realCols;
  const int chunkCols = std::max(width, kChunkDoubles / static_cast<int>(kParts) / width * width);
  const int rowBlocks = (m + tileRows * kTaskTiles - 1) / (tileRows * kTaskTiles);
  const int chunks = (n + chunkCols - 1) / chunkCols;
  const int passDepth = std::min(depth, kDepthBlock);
  const int threads = spread ? ThreadsFor(static_cast<double>(m) * n * depth) : 1;

  const std::size_t strips = static_cast<std::size_t>((n + width - 1) / width);
  // The packed strips, then each thread's rows of a, from a 64-byte
  // boundary. The calling thread
  // keeps the space for its next operation: fresh pages would cost more
  // than the packing.
  thread_local std::vector<double> store;
  const std::size_t size = strips * passDepth * width * kParts +
                           static_cast<std::size_t>(threads) * (tileRows * passDepth * kParts + 8) + 8;
  if (store.size() < size) {
    store.clear();
    store.shrink_to_fit();
    store.resize(size);
  }
  double* packed = store.data();
  packed += (64 - reinterpret_cast<std::uintptr_t>(packed) % 64) % 64 / sizeof(double);
  const std::size_t scratchSize = static_cast<std::size_t>(tileRows) * passDepth * kParts + 8;
  double* scratch = packed + strips * passDepth * width * kParts;

  for (int k0 = 0; k0 < depth; k0 += kDepthBlock) {
    const int d = std::min(kDepthBlock, depth - k0);
    PackStrips(n, d, b + k0, bj, width, packed);
    const PassJob<E> job{{subtract, fromZero && k0 == 0, m, n, d, c, cj, a, ak + k0, packed},
                         &kernels, tileRows, chunkCols, rowBlocks, scratch, scratchSize};
    TheWorkers().Run(rowBlocks * chunks, threads, &PassJob<E>::RunTask, &job);
  }
}

template <class E>
void SubtractMultiple(E* target, const E* source, E f, int from, int to) {
  if constexpr (std::is_same_v<E, double>) {
    KernelsOf(g_isa.load(std::memory_order_relaxed)).subtractMultiple(target, source, f, from, to);
  } else {
    for (int k = from; k < to; ++k) target[k] = RawOps::Sub(target[k], RawOps::Mul(f, source[k]));
  }
}

int SubtractMultipleBounded(double* target, const double* source, double f, double* bound,
                            const double* sourceBound, double size, double factor, double unit, int from,
                            int to) {
  return KernelsOf(g_isa.load(std::memory_order_relaxed))
      .subtractMultipleBounded(target, source, f, bound, sourceBound, size, factor, unit, from, to);
}

int SubtractMultipleFinite(double* target, const double* source, double f, int from, int to) {
  return KernelsOf(g_isa.load(std::memory_order_relaxed)).subtractMultipleFinite(target, source, f, from, to);
}

template <class E>
void Divide(E* target, E d, int from, int to) {
  if constexpr (std::is_same_v<E, double>) {
    KernelsOf(g_isa.load(std::memory_order_relaxed)).divide(target, d, from, to);
  } else {
    for (int k = from; k < to; ++k) target[k] = RawOps::Div(target[k], d);
  }
}

const char* IsaName(Isa isa) {
  switch (isa) {
    case Isa::Avx512: return "AVX-512";
    case Isa::Avx2: return "AVX2";
    default: return "SSE2";
  }
}

bool Supported(Isa isa) { return ProcessorRuns(isa); }

Isa ActiveIsa() { return g_isa.load(); }

void UseIsa(Isa isa) {
  if (Supported(isa)) g_isa.store(isa);
}

int ThreadCount() {
  int threads = g_threads.load(std::memory_order_relaxed);
  if (threads == 0) {
    threads = ProcessorsAvailable();
    g_threads.store(threads, std::memory_order_relaxed);
  }
  return threads;
}

void SetThreadCount(int threads) { g_threads.store(threads < 1 ? ProcessorsAvailable() : threads); }

double SerialProducts() { return g_serialProducts.load(); }

void SetSerialProducts(double products) { g_serialProducts.store(products < 0 ? kSerialProducts : products); }

int ThreadsFor(double products) {
  return products < g_serialProducts.load(std::memory_order_relaxed) ? 1 : ThreadCount();
}

void RunTasks(int tasks, int threads, const std::function<void(int)>& task) {
  if (tasks <= 0) return;
  TheWorkers().Run(
      tasks, threads,
      [](const void* job, int t, int) { (*static_cast<const std::function<void(int)>*>(job))(t); }, &task);
}

template void MultiplyAccumulate<double>(bool, bool, int, int, int, double* const*, int,
                                         const double* const*, int, const double* const*, int, bool);
template void MultiplyAccumulate<Complex>(bool, bool, int, int, int, Complex* const*, int,
                                          const Complex* const*, int, const Complex* const*, int, bool);
template void SubtractMultiple<double>(double*, const double*, double, int, int);
template void SubtractMultiple<Complex>(Complex*, const Complex*, Complex, int, int);
template void Divide<double>(double*, double, int, int);
template void Divide<Complex>(Complex*, Complex, int, int);

}  // namespace vx::kernels
