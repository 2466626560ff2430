// The Python module's native half: a chain's dimensions from Python in, its order out as Python
// objects, the library's failures as Python's exceptions. The GIL is let go while a chain is
// ordered; the order asks now and then, with the GIL, whether Ctrl+C was pressed or the caller's
// stop says to end.
//
// The calls that do the work are plain CPython functions that throw no C++ exception: they report
// every failure, running short of memory included, as a Python exception set and a null result.
// The first C++ exception that a thread throws allocates that thread's exception state, and where
// memory is short that allocation ends the process; a Python MemoryError never does.
#include <Python.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "matchain/matchain.h"

namespace {

// matchain.Stopped, raised where the caller's stop ended an order.
PyObject* stopped_error = nullptr;

// An owned reference, released at the end of its scope.
class Ref {
 public:
  explicit Ref(PyObject* object = nullptr) : object_(object) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Py_XDECREF(object_); }
  PyObject* get() const { return object_; }
  PyObject* release() {
    PyObject* const object = object_;
    object_ = nullptr;
    return object;
  }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  PyObject* object_;
};

// A new reference to `object` (Py_NewRef, which Python 3.9 lacks).
PyObject* NewRef(PyObject* object) {
  Py_INCREF(object);
  return object;
}

// Sets MemoryError with words of its own (Python's own MemoryError has none) and returns null.
PyObject* NoMemory() {
  PyErr_Clear();
  PyErr_SetString(PyExc_MemoryError, "out of memory");
  return nullptr;
}

// A Python int of a count.
PyObject* IntOf(matchain::Int128 value) {
  const bool fits = (value.high == 0 && value.low <= INT64_MAX) || (value.high == -1 && value.low > INT64_MAX);
  if (fits) return PyLong_FromLongLong(static_cast<long long>(value.low));
  const matchain::CountText text(value);
  char digits[48];
  std::memcpy(digits, text.text().data(), text.text().size());
  digits[text.text().size()] = '\0';
  return PyLong_FromString(digits, nullptr, 10);
}

// The name of an object's type, for a message.
const char* TypeName(PyObject* object) { return Py_TYPE(object)->tp_name; }

// The chain's length against the method's limit, before any copy of it: a chain too long for the
// method fails at once, in the library's words.
bool WithinLimit(Py_ssize_t size, matchain::Method method) {
  const std::int64_t matrices = static_cast<std::int64_t>(size) - 1;
  const bool dp = method == matchain::Method::kDp;
  const std::int64_t limit = dp ? matchain::kDpMatrixMost : matchain::kHuShingMatrixMost;
  if (matrices <= limit) return true;
  PyErr_Format(PyExc_ValueError, "a chain of %lld matrices is past the %lld that %s orders",
               static_cast<long long>(matrices), static_cast<long long>(limit),
               dp ? "the dynamic programming" : "Hu and Shing's method");
  return false;
}

bool Overflow(std::size_t index, PyObject* value) {
  PyErr_Format(PyExc_OverflowError, "dimension %zu is %S, outside the 32-bit range of a dimension", index + 1,
               value);
  return false;
}

// The dimensions that a chain gives: a view of the caller's own integers where they are 64-bit
// and contiguous, else a copy of them. Holds the caller's buffer while it lives.
class Dims {
 public:
  Dims() = default;
  Dims(const Dims&) = delete;
  Dims& operator=(const Dims&) = delete;
  ~Dims() {
    if (has_view_) PyBuffer_Release(&view_);
  }
  std::span<const std::int64_t> span() const { return {data_, size_}; }

  // Takes `chain` (a one-dimensional integer buffer, or a sequence of integers: the package has
  // turned every other form into one of these). False with a Python exception set when it fails.
  bool Take(PyObject* chain, matchain::Method method) {
    if (PyObject_CheckBuffer(chain)) {
      if (PyObject_GetBuffer(chain, &view_, PyBUF_RECORDS_RO) != 0) {
        PyErr_Clear();
      } else {
        has_view_ = true;
        switch (FromBuffer(method)) {
          case kTaken: return true;
          case kFailed: return false;
          case kNotIntegers: break;
        }
        PyBuffer_Release(&view_);
        has_view_ = false;
      }
    }
    return FromSequence(chain, method);
  }

 private:
  enum Outcome { kTaken, kFailed, kNotIntegers };

  bool Allocate(std::size_t size) {
    copy_.reset(static_cast<std::int64_t*>(std::malloc((size == 0 ? 1 : size) * sizeof(std::int64_t))));
    if (copy_ == nullptr) return NoMemory(), false;
    data_ = copy_.get();
    size_ = size;
    return true;
  }

  // An integer of `size` bytes at `item`, which need not be aligned.
  template <typename T1, typename T2, typename T4, typename T8>
  static T8 ReadItem(const char* item, Py_ssize_t size) {
    const auto read = [item](auto value) {
      std::memcpy(&value, item, sizeof value);
      return static_cast<T8>(value);
    };
    switch (size) {
      case 1: return read(T1{});
      case 2: return read(T2{});
      case 4: return read(T4{});
      default: return read(T8{});
    }
  }

  Outcome FromBuffer(matchain::Method method) {
    std::string_view format = view_.format == nullptr ? "B" : view_.format;
    if (!format.empty() && std::string_view("@=<>!").find(format[0]) != std::string_view::npos) {
      if (format[0] == '>' || format[0] == '!') return kNotIntegers;  // not in this machine's order
      format.remove_prefix(1);
    }
    if (view_.ndim != 1 || format.size() != 1) return kNotIntegers;
    const char kind = format[0];
    const bool is_signed = std::string_view("bhilqn").find(kind) != std::string_view::npos;
    const bool is_unsigned = std::string_view("BHILQN").find(kind) != std::string_view::npos;
    if (!is_signed && !is_unsigned) return kNotIntegers;
    if (view_.itemsize != 1 && view_.itemsize != 2 && view_.itemsize != 4 && view_.itemsize != 8) return kNotIntegers;
    if (!WithinLimit(view_.shape[0], method)) return kFailed;
    const auto size = static_cast<std::size_t>(view_.shape[0]);
    if (is_signed && view_.itemsize == 8 && view_.strides[0] == 8) {
      data_ = static_cast<const std::int64_t*>(view_.buf);  // the caller's own, as they are
      size_ = size;
      return kTaken;
    }
    if (!Allocate(size)) return kFailed;
    const auto* const base = static_cast<const char*>(view_.buf);
    for (std::size_t i = 0; i < size; ++i) {
      const char* const item = base + static_cast<Py_ssize_t>(i) * view_.strides[0];
      if (is_signed) {
        copy_[i] = ReadItem<std::int8_t, std::int16_t, std::int32_t, std::int64_t>(item, view_.itemsize);
      } else {
        const auto value = ReadItem<std::uint8_t, std::uint16_t, std::uint32_t, std::uint64_t>(item, view_.itemsize);
        if (value > INT64_MAX) {
          const Ref number(PyLong_FromUnsignedLongLong(value));
          if (number) Overflow(i, number.get());
          return kFailed;
        }
        copy_[i] = static_cast<std::int64_t>(value);
      }
    }
    return kTaken;
  }

  // A dimension: a Python int or what stands for one (numpy's integer scalars), not a bool (nor
  // numpy's), a float or anything else.
  bool Item(std::size_t index, PyObject* item) {
    const std::string_view type = TypeName(item);
    const bool is_bool = PyBool_Check(item) || type == "numpy.bool_" || type == "numpy.bool";
    Ref number(PyLong_CheckExact(item) ? NewRef(item)
               : is_bool || PyFloat_Check(item) ? nullptr
                                                : PyNumber_Index(item));
    if (!number) {
      if (PyErr_Occurred() != nullptr && !PyErr_ExceptionMatches(PyExc_TypeError)) return false;
      PyErr_Clear();
      PyErr_Format(PyExc_TypeError, "dimension %zu is %s, not an integer%s", index + 1, TypeName(item),
                   PyObject_HasAttrString(item, "shape") != 0 ? ": a chain is its dimensions or its matrices, not both"
                                                              : "");
      return false;
    }
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(number.get(), &overflow);
    if (overflow != 0) return Overflow(index, number.get());
    if (value == -1 && PyErr_Occurred() != nullptr) return false;
    copy_[index] = value;
    return true;
  }

  bool FromSequence(PyObject* chain, matchain::Method method) {
    if (!PySequence_Check(chain)) {
      PyErr_Format(PyExc_TypeError, "a chain is a sequence of integers, not %s", TypeName(chain));
      return false;
    }
    const Py_ssize_t size = PySequence_Size(chain);
    if (size < 0) return false;
    if (!WithinLimit(size, method) || !Allocate(static_cast<std::size_t>(size))) return false;
    if (PyList_CheckExact(chain) || PyTuple_CheckExact(chain)) {
      PyObject** const items = PySequence_Fast_ITEMS(chain);
      for (Py_ssize_t i = 0; i < size; ++i) {
        if (!Item(static_cast<std::size_t>(i), items[i])) return false;
      }
      return true;
    }
    for (Py_ssize_t i = 0; i < size; ++i) {
      const Ref item(PySequence_GetItem(chain, i));
      if (!item || !Item(static_cast<std::size_t>(i), item.get())) return false;
    }
    return true;
  }

  Py_buffer view_{};
  bool has_view_ = false;
  struct Free {
    void operator()(std::int64_t* block) const { std::free(block); }
  };
  std::unique_ptr<std::int64_t[], Free> copy_;
  const std::int64_t* data_ = nullptr;
  std::size_t size_ = 0;
};

bool MethodOf(PyObject* algorithm, matchain::Method& method) {
  method = matchain::Method::kChosen;
  if (algorithm == Py_None) return true;
  if (!PyUnicode_Check(algorithm)) {
    PyErr_Format(PyExc_TypeError, "the algorithm is a str, 'dp' or 'hu-shing', or None, not %s", TypeName(algorithm));
    return false;
  }
  if (PyUnicode_CompareWithASCIIString(algorithm, "dp") == 0) {
    method = matchain::Method::kDp;
  } else if (PyUnicode_CompareWithASCIIString(algorithm, "hu-shing") == 0) {
    method = matchain::Method::kHuShing;
  } else {
    PyErr_Format(PyExc_ValueError, "%R: an unknown method; the methods are dp and hu-shing", algorithm);
    return false;
  }
  return true;
}

// What stops an order: Ctrl+C on the main thread, or the caller's stop (a callable with no
// arguments, asked with the GIL held on the ordering thread) answering true.
struct Stop {
  PyObject* asked = nullptr;  // borrowed, or null
  bool by_caller = false;     // the caller's stop answered true
};

bool StopArrived(void* context) {
  auto* const stop = static_cast<Stop*>(context);
  const PyGILState_STATE gil = PyGILState_Ensure();
  bool stopped = PyErr_CheckSignals() != 0;  // a pending KeyboardInterrupt, or what a handler raised
  if (!stopped && stop->asked != nullptr) {
    const Ref answer(PyObject_CallNoArgs(stop->asked));
    const int truth = answer ? PyObject_IsTrue(answer.get()) : -1;
    stopped = truth != 0;  // an exception of the stop's own stops the order too, and is raised
    stop->by_caller = truth > 0;
  }
  PyGILState_Release(gil);
  return stopped;
}

// Sets the exception of a failed order and returns null.
PyObject* Raise(matchain::ErrorCode code, std::string_view message, const Stop& stop) {
  if (code == matchain::ErrorCode::kStopped) {
    if (stop.by_caller) PyErr_SetString(stopped_error, "the order was stopped before its end");
    return nullptr;  // else KeyboardInterrupt, or what the stop or a signal handler raised, is set
  }
  PyObject* const type = code == matchain::ErrorCode::kOutOfRange    ? PyExc_OverflowError
                         : code == matchain::ErrorCode::kOutOfMemory ? PyExc_MemoryError
                                                                     : PyExc_ValueError;
  const Ref text(PyUnicode_FromStringAndSize(message.data(), static_cast<Py_ssize_t>(message.size())));
  if (!text) return NoMemory();
  PyErr_SetObject(type, text.get());
  return nullptr;
}

bool ParseStop(PyObject* asked, Stop& stop) {
  if (asked == Py_None) return true;
  if (!PyCallable_Check(asked)) {
    PyErr_Format(PyExc_TypeError, "stop is a callable with no arguments, not %s", TypeName(asked));
    return false;
  }
  stop.asked = asked;
  return true;
}

matchain::OrderOptions OptionsOf(matchain::Method method, Stop& stop) {
  matchain::OrderOptions options;
  options.method = method;
  options.stop = &StopArrived;
  options.context = &stop;
  return options;
}

// The cuts of an order, as a tuple of ints.
PyObject* CutTuple(std::span<const std::int32_t> cuts) {
  Ref tuple(PyTuple_New(static_cast<Py_ssize_t>(cuts.size())));
  if (!tuple) return NoMemory();
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    PyObject* const cut = PyLong_FromLong(cuts[i]);
    if (cut == nullptr) return NoMemory();
    PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(i), cut);
  }
  return tuple.release();
}

// order(chain, algorithm, stop, whole): (count, left_to_right, worst, bracketing, cuts, algorithm)
// when whole is true, else the cuts alone.
PyObject* Order(PyObject*, PyObject* args) {
  PyObject *chain, *algorithm, *asked;
  int whole = 1;
  if (PyArg_ParseTuple(args, "OOO|p", &chain, &algorithm, &asked, &whole) == 0) return nullptr;
  matchain::Method method;
  Stop stop;
  if (!MethodOf(algorithm, method) || !ParseStop(asked, stop)) return nullptr;
  Dims dims;
  if (!dims.Take(chain, method)) return nullptr;
  // Unnamed, the method is --chain's: the DP, with its costliest count, up to its limit.
  if (method == matchain::Method::kChosen) {
    method = static_cast<std::int64_t>(dims.span().size()) - 1 <= matchain::kDpMatrixMost ? matchain::Method::kDp
                                                                                         : matchain::Method::kHuShing;
  }
  matchain::OrderOptions options = OptionsOf(method, stop);
  options.worst = method == matchain::Method::kDp;
  PyThreadState* const thread = PyEval_SaveThread();
  const matchain::ChainOrder order = matchain::OrderChain(dims.span(), options);
  PyEval_RestoreThread(thread);
  if (!order.ok()) return Raise(order.error_code(), order.error_message(), stop);
  if (whole == 0) return CutTuple(order.cuts());
  const Ref cuts(CutTuple(order.cuts()));
  const Ref count(IntOf(order.count()));
  const Ref left_to_right(IntOf(order.left_to_right()));
  const Ref worst(order.has_worst() ? IntOf(order.worst()) : NewRef(Py_None));
  const Ref bracketing(PyUnicode_FromStringAndSize(order.bracketing().data(),
                                                   static_cast<Py_ssize_t>(order.bracketing().size())));
  const std::string_view name = matchain::MethodName(order.method());
  const Ref method_name(PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size())));
  if (!cuts || !count || !left_to_right || !worst || !bracketing || !method_name) return NoMemory();
  PyObject* const result = PyTuple_Pack(6, count.get(), left_to_right.get(), worst.get(), bracketing.get(),
                                        cuts.get(), method_name.get());
  return result != nullptr ? result : NoMemory();
}

// tables(chain, stop): (cost, split), lists of lists.
PyObject* Tables(PyObject*, PyObject* args) {
  PyObject *chain, *asked;
  if (PyArg_ParseTuple(args, "OO", &chain, &asked) == 0) return nullptr;
  Stop stop;
  if (!ParseStop(asked, stop)) return nullptr;
  Dims dims;
  if (!dims.Take(chain, matchain::Method::kDp)) return nullptr;
  const matchain::OrderOptions options = OptionsOf(matchain::Method::kDp, stop);
  PyThreadState* const thread = PyEval_SaveThread();
  const matchain::ChainTables tables = matchain::TablesOf(dims.span(), options);
  PyEval_RestoreThread(thread);
  if (!tables.ok()) return Raise(tables.error_code(), tables.error_message(), stop);
  const auto n = static_cast<Py_ssize_t>(tables.matrices());
  // The cuts are 1 ... n - 1: one int of each, shared by every cell that holds it.
  const Ref cut_ints(PyTuple_New(n));
  if (!cut_ints) return NoMemory();
  for (Py_ssize_t k = 0; k < n; ++k) {
    PyObject* const cut = PyLong_FromSsize_t(k);
    if (cut == nullptr) return NoMemory();
    PyTuple_SET_ITEM(cut_ints.get(), k, cut);
  }
  const Ref cost(PyList_New(n));
  const Ref split(PyList_New(n));
  if (!cost || !split) return NoMemory();
  for (Py_ssize_t first = 1; first <= n; ++first) {
    PyObject* const cost_row = PyList_New(n);
    if (cost_row == nullptr) return NoMemory();
    PyList_SET_ITEM(cost.get(), first - 1, cost_row);
    PyObject* const split_row = PyList_New(n);
    if (split_row == nullptr) return NoMemory();
    PyList_SET_ITEM(split.get(), first - 1, split_row);
    for (Py_ssize_t last = 1; last <= n; ++last) {
      PyObject* const cell = last < first ? NewRef(Py_None) : IntOf(tables.cost(first, last));
      if (cell == nullptr) return NoMemory();
      PyList_SET_ITEM(cost_row, last - 1, cell);
      PyList_SET_ITEM(split_row, last - 1,
                      NewRef(last <= first ? Py_None : PyTuple_GET_ITEM(cut_ints.get(), tables.cut(first, last))));
    }
  }
  PyObject* const result = PyTuple_Pack(2, cost.get(), split.get());
  return result != nullptr ? result : NoMemory();
}

PyMethodDef methods[] = {
    {"order", &Order, METH_VARARGS,
     "order(chain, algorithm, stop, whole=True): (count, left_to_right, worst, bracketing, cuts, algorithm) of a "
     "chain of dimensions, or its cuts alone."},
    {"tables", &Tables, METH_VARARGS, "tables(chain, stop): (cost, split), the DP's tables of a chain of dimensions."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT, "_matchain", "The native half of matchain: see the matchain package.", -1, methods,
    nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

PyMODINIT_FUNC PyInit__matchain() {
  Ref module(PyModule_Create(&module_def));
  if (!module) return nullptr;
  stopped_error = PyErr_NewExceptionWithDoc("matchain.Stopped", "An order that its stop ended before its end.",
                                            nullptr, nullptr);
  if (stopped_error == nullptr || PyModule_AddObjectRef(module.get(), "Stopped", stopped_error) != 0 ||
      PyModule_AddIntConstant(module.get(), "DP_MATRIX_MOST", matchain::kDpMatrixMost) != 0 ||
      PyModule_AddIntConstant(module.get(), "HU_SHING_MATRIX_MOST", matchain::kHuShingMatrixMost) != 0) {
    return nullptr;
  }
  return module.release();
}
