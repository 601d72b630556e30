#pragma once
// One background thread for the analysis views' transforms and decompositions, so that the GUI
// thread only hands over a copy of the values and later draws the result. Jobs run one at a time
// in the order handed in; each job belongs to a slot (one per view), and a job handed in while an
// older job of its slot still waits replaces that one: only the newest request of a view waits.
//
// Thread-safety contract: submit, wait_idle, busy and stop are called from one thread (the GUI
// thread); the jobs run on the worker thread and must touch nothing but what they captured (a
// job hands its result back by posting it to the GUI thread itself). The queue is guarded by one
// lock inside; no job runs under it. A job's exception ends that job only.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace brenvix {

class AnalysisWorker {
 public:
  // Runs on the worker thread; `stop` is requested when the worker stops, and a long job checks it
  // to end early (its result is then dropped anyway).
  using Job = std::function<void(std::stop_token stop)>;

  // Starts the thread, with `slots` slots numbered from 0. Throws std::system_error when no thread
  // can be started.
  explicit AnalysisWorker(std::size_t slots);
  ~AnalysisWorker();  // stop()
  AnalysisWorker(const AnalysisWorker&) = delete;
  AnalysisWorker& operator=(const AnalysisWorker&) = delete;

  // Queues `job` as the newest of `slot`, replacing a job of that slot that has not started yet.
  // Ignored once the worker has stopped.
  void submit(std::size_t slot, Job job);

  // Drops the jobs that have not started yet; a running one still ends normally.
  void drop_waiting();

  // Blocks until no job waits or runs. For tests and benchmarks; the program never waits.
  void wait_idle();

  // True while a job waits or runs.
  bool busy() const;

  // Drops the waiting jobs, asks the running one to stop and waits for its end; the thread is then
  // gone. A job ends at its next check of the stop request, or when it is done.
  void stop();

 private:
  void run(std::stop_token stop);
  bool idle_locked() const { return !running_ && order_.empty(); }

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;         // a job was queued, or the worker stops
  std::condition_variable idle_;             // the worker became idle
  std::vector<std::optional<Job>> waiting_;  // per slot; guarded by mutex_
  std::vector<std::size_t> order_;           // slots with a waiting job, oldest first; guarded by mutex_
  bool running_ = false;                     // a job runs; guarded by mutex_
  std::jthread thread_;                      // last: started once everything above exists
};

}  // namespace brenvix
