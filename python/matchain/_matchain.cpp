// The Python module's native half: a chain's dimensions from Python in, its order out as Python
// objects, the library's failures as Python's exceptions. The GIL is let go while a chain is
// ordered; the order asks now and then, with the GIL, whether Ctrl+C was pressed.
#include <Python.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "matchain/matchain.h"

namespace py = pybind11;

namespace {

// A Python int of a count.
py::object IntOf(matchain::Int128 value) {
  const bool fits = (value.high == 0 && value.low <= INT64_MAX) || (value.high == -1 && value.low > INT64_MAX);
  if (fits) return py::reinterpret_steal<py::object>(PyLong_FromLongLong(static_cast<long long>(value.low)));
  const matchain::CountText digits(value);
  const std::string text(digits.text());
  return py::reinterpret_steal<py::object>(PyLong_FromString(text.c_str(), nullptr, 10));
}

[[noreturn]] void RaiseOverflow(std::size_t index, const std::string& value) {
  const std::string message = "dimension " + std::to_string(index + 1) + " is " + value +
                              ", outside the 32-bit range of a dimension";
  PyErr_SetString(PyExc_OverflowError, message.c_str());
  throw py::error_already_set();
}

// An integer of `size` bytes at `item`, which need not be aligned.
template <typename T1, typename T2, typename T4, typename T8>
T8 ReadItem(const char* item, Py_ssize_t size) {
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

// The dimensions of a one-dimensional integer buffer (a numpy array, an array.array).
bool DimsOfBuffer(PyObject* object, std::vector<std::int64_t>& dims) {
  if (!PyObject_CheckBuffer(object)) return false;
  Py_buffer view;
  if (PyObject_GetBuffer(object, &view, PyBUF_RECORDS_RO) != 0) {
    PyErr_Clear();
    return false;
  }
  struct Release {
    Py_buffer* view;
    ~Release() { PyBuffer_Release(view); }
  } release{&view};
  std::string format = view.format == nullptr ? "B" : view.format;
  if (!format.empty() && (format[0] == '@' || format[0] == '=' || format[0] == '<' || format[0] == '>' ||
                          format[0] == '!')) {
    if (format[0] == '>' || format[0] == '!') return false;  // not in this machine's order
    format.erase(0, 1);
  }
  if (view.ndim != 1 || format.size() != 1) return false;
  const char kind = format[0];
  const bool is_signed = std::string_view("bhilqn").find(kind) != std::string_view::npos;
  const bool is_unsigned = std::string_view("BHILQN").find(kind) != std::string_view::npos;
  if (!is_signed && !is_unsigned) return false;
  if (view.itemsize != 1 && view.itemsize != 2 && view.itemsize != 4 && view.itemsize != 8) return false;
  const auto size = static_cast<std::size_t>(view.shape[0]);
  dims.resize(size);
  const auto* const base = static_cast<const char*>(view.buf);
  for (std::size_t i = 0; i < size; ++i) {
    const char* const item = base + static_cast<Py_ssize_t>(i) * view.strides[0];
    if (is_signed) {
      dims[i] = ReadItem<std::int8_t, std::int16_t, std::int32_t, std::int64_t>(item, view.itemsize);
    } else {
      const auto value = ReadItem<std::uint8_t, std::uint16_t, std::uint32_t, std::uint64_t>(item, view.itemsize);
      if (value > INT64_MAX) RaiseOverflow(i, std::to_string(value));
      dims[i] = static_cast<std::int64_t>(value);
    }
  }
  return true;
}

// The dimensions of a sequence of integers: Python ints and whatever stands for one (numpy's
// integer scalars), not bools, floats or strings.
std::vector<std::int64_t> DimsOf(const py::handle& chain) {
  std::vector<std::int64_t> dims;
  if (DimsOfBuffer(chain.ptr(), dims)) return dims;
  if (PyUnicode_Check(chain.ptr()) || PyBytes_Check(chain.ptr())) {
    throw py::type_error("a chain is a sequence of integers, not a string");
  }
  const py::sequence sequence = py::reinterpret_borrow<py::sequence>(chain);
  const auto size = static_cast<std::size_t>(PySequence_Size(chain.ptr()));
  if (PyErr_Occurred() != nullptr) throw py::error_already_set();
  dims.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    const py::object item = sequence[i];
    if (PyBool_Check(item.ptr()) || PyFloat_Check(item.ptr())) {
      throw py::type_error("dimension " + std::to_string(i + 1) + " is " +
                           std::string(py::str(py::type::handle_of(item).attr("__name__"))) +
                           ", not an integer");
    }
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(item.ptr()));
    if (!index) {
      PyErr_Clear();
      throw py::type_error("dimension " + std::to_string(i + 1) + " is " +
                           std::string(py::str(py::type::handle_of(item).attr("__name__"))) +
                           ", not an integer");
    }
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow != 0) RaiseOverflow(i, std::string(py::str(index)));
    dims[i] = value;
  }
  return dims;
}

matchain::Method MethodOf(const py::object& algorithm) {
  if (algorithm.is_none()) return matchain::Method::kChosen;
  if (!py::isinstance<py::str>(algorithm)) throw py::type_error("the algorithm is a str: 'dp' or 'hu-shing'");
  const std::string name = algorithm.cast<std::string>();
  if (name == "dp") return matchain::Method::kDp;
  if (name == "hu-shing") return matchain::Method::kHuShing;
  throw py::value_error("'" + name + "': an unknown method; the methods are dp and hu-shing");
}

// Polls for Ctrl+C: a pending KeyboardInterrupt (or whatever a signal handler raised) stops the
// order and is raised once it has returned.
bool SignalArrived(void*) {
  const py::gil_scoped_acquire gil;
  return PyErr_CheckSignals() != 0;
}

[[noreturn]] void Raise(matchain::ErrorCode code, std::string_view message) {
  const std::string text(message);
  switch (code) {
    case matchain::ErrorCode::kStopped: throw py::error_already_set();
    case matchain::ErrorCode::kOutOfRange: PyErr_SetString(PyExc_OverflowError, text.c_str()); break;
    case matchain::ErrorCode::kOutOfMemory: PyErr_SetString(PyExc_MemoryError, text.c_str()); break;
    default: PyErr_SetString(PyExc_ValueError, text.c_str()); break;
  }
  throw py::error_already_set();
}

matchain::OrderOptions OptionsOf(matchain::Method method) {
  matchain::OrderOptions options;
  options.method = method;
  options.stop = &SignalArrived;
  return options;
}

py::tuple Order(const py::handle& chain, const py::object& algorithm) {
  matchain::Method method = MethodOf(algorithm);
  const std::vector<std::int64_t> dims = DimsOf(chain);
  // Unnamed, the method is --chain's: the DP with its costliest count up to its limit.
  if (method == matchain::Method::kChosen) {
    method = static_cast<std::int64_t>(dims.size()) - 1 <= matchain::kDpMatrixMost ? matchain::Method::kDp
                                                                                   : matchain::Method::kHuShing;
  }
  matchain::OrderOptions options = OptionsOf(method);
  options.worst = method == matchain::Method::kDp;
  const matchain::ChainOrder order = [&] {
    const py::gil_scoped_release free;
    return matchain::OrderChain(dims, options);
  }();
  if (!order.ok()) Raise(order.error_code(), order.error_message());
  const std::span<const std::int32_t> cuts = order.cuts();
  py::tuple cut_tuple(cuts.size());
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    PyTuple_SET_ITEM(cut_tuple.ptr(), static_cast<Py_ssize_t>(i), PyLong_FromLong(cuts[i]));
  }
  return py::make_tuple(IntOf(order.count()), IntOf(order.left_to_right()),
                        order.has_worst() ? IntOf(order.worst()) : py::none(),
                        py::str(order.bracketing().data(), order.bracketing().size()), cut_tuple,
                        py::str(std::string(matchain::MethodName(order.method()))));
}

py::tuple Tables(const py::handle& chain) {
  const std::vector<std::int64_t> dims = DimsOf(chain);
  const matchain::OrderOptions options = OptionsOf(matchain::Method::kDp);
  const matchain::ChainTables tables = [&] {
    const py::gil_scoped_release free;
    return matchain::TablesOf(dims, options);
  }();
  if (!tables.ok()) Raise(tables.error_code(), tables.error_message());
  const std::int64_t n = tables.matrices();
  py::list cost(static_cast<std::size_t>(n));
  py::list split(static_cast<std::size_t>(n));
  for (std::int64_t first = 1; first <= n; ++first) {
    py::list cost_row(static_cast<std::size_t>(n));
    py::list split_row(static_cast<std::size_t>(n));
    for (std::int64_t last = 1; last <= n; ++last) {
      const auto at = static_cast<std::size_t>(last - 1);
      cost_row[at] = last < first ? py::none() : IntOf(tables.cost(first, last));
      split_row[at] = last <= first ? py::object(py::none()) : py::int_(tables.cut(first, last));
    }
    cost[static_cast<std::size_t>(first - 1)] = cost_row;
    split[static_cast<std::size_t>(first - 1)] = split_row;
  }
  return py::make_tuple(cost, split);
}

}  // namespace

PYBIND11_MODULE(_matchain, module) {
  module.doc() = "The native half of matchain: see the matchain package.";
  module.def("order", &Order, py::arg("chain"), py::arg("algorithm") = py::none(),
             "(count, left_to_right, worst, bracketing, cuts, algorithm) of a chain of dimensions.");
  module.def("tables", &Tables, py::arg("chain"), "(cost, split): the DP's tables of a chain of dimensions.");
  module.attr("DP_MATRIX_MOST") = matchain::kDpMatrixMost;
  module.attr("HU_SHING_MATRIX_MOST") = matchain::kHuShingMatrixMost;
}
