// Types of the package's entries: "matchain" (node and browsers) and "matchain/inline" have the
// same calls.

/** The dimensions of a chain: n + 1 integers for n matrices, each in the 32-bit range. */
export type Dimensions =
  | Int32Array
  | BigInt64Array
  | ArrayLike<number | bigint>
  | Iterable<number | bigint>;

/** How a chain is ordered: the DP (which also finds the costliest order) or Hu and Shing's. */
export type Method = 'dp' | 'hu-shing';

/**
 * A compiled WebAssembly.Module, where the program's types know one (the DOM's do; node's own
 * types may not), else nothing.
 */
export type CompiledModule = typeof globalThis extends {
  WebAssembly: { Module: abstract new (...args: never[]) => infer M };
} ? M : never;

/** What init() takes in place of the package's own matchain.wasm. */
export type Source =
  | string
  | URL
  | Response
  | PromiseLike<Response>
  | ArrayBuffer
  | ArrayBufferView
  | CompiledModule;

export interface OrderOptions {
  /** "chosen" or unset: the library's choice, the DP up to 16 matrices, Hu and Shing's method past them and for a chain with a 0. */
  method?: Method | 'chosen';
  /** The DP's costliest count too (Order.worst): about 1.7 times the DP's time and memory. */
  worst?: boolean;
  /**
   * Told now and then how far the run has come, in steps of work: after each row of the DP, at
   * most 257 times by Hu and Shing's method, the last with done === total.
   */
  progress?: (done: number, total: number) => void;
  /**
   * Read before the run and at every report of progress; once aborted, the run ends and throws
   * the signal's reason. The run is synchronous: a signal aborted by another task or thread is
   * seen only when this thread is given back, so end a run in a worker by ending the worker.
   */
  signal?: AbortSignal;
}

export interface Order {
  /** The least count of scalar multiplications, exact. */
  readonly count: bigint;
  /** The same in decimal digits. */
  readonly countText: string;
  /** The cheapest order, as "(M1(M2M3))((M4M5)M6)". */
  readonly bracketing: string;
  /** The cut k of the whole product (M1 … Mk)(Mk+1 … Mn), then the left factor's, then the right's: n − 1 of them. */
  readonly cuts: Int32Array;
  /** The count of ((M1M2)M3)…Mn. */
  readonly leftToRight: bigint;
  /** The costliest count, which the DP finds where options.worst asks for it, and Hu and Shing's method does not. */
  readonly worst: bigint | undefined;
  readonly method: Method;
  readonly matrices: number;
}

export interface Tables {
  readonly matrices: number;
  /** The least count of M(first) … M(last), 1 <= first <= last <= matrices. */
  cost(first: number, last: number): bigint;
  /** The greatest count of M(first) … M(last). */
  worst(first: number, last: number): bigint;
  /** The k of the cheapest (M(first) … Mk)(Mk+1 … M(last)), the largest of equally cheap ones; undefined for one matrix. */
  cut(first: number, last: number): number | undefined;
  /** Rows of `matrices` cells each, as `matchain --chain --json` gives cost and split; null where a table has no cell. */
  toJSON(): {
    matrices: number;
    cost: (string | null)[][];
    worst: (string | null)[][];
    split: (number | null)[][];
  };
}

/** A chain that the library cannot order, with the library's code and words. */
export class MatchainError extends Error {
  readonly name: 'MatchainError';
  readonly code: number;
  constructor(code: number, message: string);
}

/** The codes of MatchainError. */
export const codes: {
  readonly tooFewDimensions: 107;
  readonly pastLimit: 108;
  readonly stopped: 109;
  readonly negativeDimension: 110;
  readonly unknownMethod: 111;
  readonly noResult: 112;
  readonly outOfRange: 201;
  readonly outOfMemory: 203;
  readonly internalFault: 204;
};

/** The most matrices each method orders, and the most that the library's own choice orders by the DP. */
export const limits: { readonly dp: 2000; readonly huShing: 1073741822; readonly chosenDp: 16 };

/** Loads the library; order() and tables() may be called once it has resolved. Called again, it resolves at once. */
export function init(source?: Source): Promise<void>;
/** Loads the library at once from bytes or a compiled module (in a browser's main thread, only a small one compiles so). */
export function initSync(source?: ArrayBuffer | ArrayBufferView | CompiledModule): void;

/**
 * The cheapest order of a chain. Throws a TypeError for what is not an integer, a RangeError for
 * a dimension outside the 32-bit range, a MatchainError where the library finds no order.
 */
export function order(dims: Dimensions, options?: OrderOptions): Order;

/** The DP's tables of a chain of at most 2,000 matrices. */
export function tables(dims: Dimensions, options?: Omit<OrderOptions, 'method' | 'worst'>): Tables;
