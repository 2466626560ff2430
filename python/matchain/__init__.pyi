from typing import Any, Iterable, Optional, Sequence, Union

import numpy as np
import numpy.typing as npt

_Chain = Union[Sequence[int], Sequence[np.integer[Any]], npt.NDArray[np.integer[Any]], Sequence[npt.NDArray[Any]]]

__version__: str
DP_MATRIX_MOST: int
HU_SHING_MATRIX_MOST: int

class Order:
    count: int
    left_to_right: int
    worst: Optional[int]
    bracketing: str
    cuts: tuple[int, ...]
    algorithm: str
    @property
    def path(self) -> list[tuple[int, int]]: ...

def order(chain: _Chain, algorithm: Optional[str] = ...) -> Order: ...
def tables(chain: _Chain) -> tuple[list[list[Optional[int]]], list[list[Optional[int]]]]: ...
def multi_dot(arrays: Iterable[npt.ArrayLike], *, out: Optional[npt.NDArray[Any]] = ...) -> Any: ...
