// The work's look, added to the page once: colours from the page's custom properties (these
// defaults where it has none) with a dark set; the table's shading as the lightness of one hue,
// in SHADES steps from the least count to the most, in a range that one text colour reads on;
// wide content scrolling inside its own region, never the page.
const CSS = `
#work {
  --work-ink: var(--ink, #111); --work-paper: var(--paper, #fff); --work-line: var(--line, #888);
  --work-soft: var(--soft, #f4f4f4); --work-mark: var(--focus, #b35900); --work-chosen: #e6f2e6;
  --work-pick: #7a1fa2; --work-edge: rgba(0, 0, 0, 0.45);
}
@media (prefers-color-scheme: dark) {
  #work {
    --work-ink: var(--ink, #eee); --work-paper: var(--paper, #1b1b1b); --work-line: var(--line, #999);
    --work-soft: var(--soft, #262626); --work-mark: var(--focus, #ffb366); --work-chosen: #1f3a1f;
    --work-pick: #e0a8ff; --work-edge: rgba(255, 255, 255, 0.5);
  }
}
#work { color: var(--work-ink); overflow-wrap: anywhere; }
#work code, #work pre, #work .work-cell, #work .work-tree { font-family: ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace; }
#work .work-scroll { position: relative; max-width: 100%; overflow-x: auto; }
/* A region with more to see beside it casts a shadow on that side. */
#work .work-scroll[data-more~="right"] { box-shadow: 6px 0 6px -3px var(--work-edge); }
#work .work-scroll[data-more~="left"] { box-shadow: -6px 0 6px -3px var(--work-edge); }
#work .work-scroll[data-more~="left"][data-more~="right"] { box-shadow: 6px 0 6px -3px var(--work-edge), -6px 0 6px -3px var(--work-edge); }
/* The cost table scrolls both ways in a region within the screen, its headers staying in view. */
#work .work-table .work-scroll { max-height: 75vh; overflow: auto; scroll-padding: 2.6rem 0 0 3.6rem; }
#work .work-cost thead th { position: sticky; top: 0; z-index: 1; background: var(--work-paper); }
#work .work-cost tbody th { position: sticky; left: 0; z-index: 1; background: var(--work-paper); }
#work .work-cost thead th:first-child { left: 0; z-index: 2; }
#work .work-cost caption { position: sticky; left: 0; }
#work :focus-visible { outline: 3px solid var(--work-mark); outline-offset: 2px; }
#work table { border-collapse: collapse; margin: 0.5rem 0; }
#work caption { text-align: left; font-weight: bold; padding: 0.25rem 0; }
#work th, #work td { border: 1px solid var(--work-line); padding: 0.35rem 0.5rem; text-align: right; overflow-wrap: normal; white-space: nowrap; }
#work .work-prefixes td code { white-space: nowrap; }
#work .work-prefixes td[data-value="cheapest"], #work .work-prefixes th.work-text { text-align: left; }
#work details.work-every, #work details.work-products { margin: 0.75rem 0; }
#work details.work-every summary, #work details.work-products summary { cursor: pointer; font-weight: bold; }
#work .work-method summary { cursor: pointer; }
#work .work-method summary h2 { display: inline; }
#work .work-order-text { overflow-wrap: normal; }
#work .work-order-box { max-height: 9.5em; overflow-y: auto; border: 1px solid var(--work-line); padding: 0.2rem 0.4rem; }
#work .work-take { display: flex; flex-wrap: wrap; gap: 0.4rem 0.9rem; align-items: baseline; }
#work .work-products td.work-text { text-align: left; }
#work .work-figures { display: grid; grid-template-columns: max-content 1fr; gap: 0.2rem 1rem; }
#work .work-figures dd { margin: 0; }
@media (max-width: 32rem) { #work .work-figures { grid-template-columns: 1fr; } #work .work-figures dd { margin-left: 1rem; } }
#work .work-note { font-style: italic; }
#work .work-cell { cursor: pointer; color: #111; }
#work .work-cell span { display: block; }
#work .work-cell-cut { font-size: 0.8em; }
#work .work-cell[aria-selected="true"] { outline: 3px solid var(--work-pick); outline-offset: -3px; }
#work .work-cell.work-part { outline: 3px dashed var(--work-pick); outline-offset: -3px; }
#work .work-cell.work-part .work-cell-cut::after { content: " ◆"; color: var(--work-pick); }
#work .work-cell.work-later { background: var(--work-paper); }
#work .work-cell.work-later .work-cell-count, #work .work-cell.work-later .work-cell-cut { visibility: hidden; }
#work .work-cell.work-current { box-shadow: inset 0 0 0 2px var(--work-ink); }
#work .work-marks { list-style: none; padding: 0; margin: 0.25rem 0; }
#work .work-marks li { margin: 0.2rem 0; }
#work .work-sample { display: inline-block; width: 1.6rem; height: 1.1rem; vertical-align: middle; box-sizing: border-box; text-align: right; font-size: 0.75em; line-height: 1.1rem; padding-right: 0.15rem; color: var(--work-pick); }
#work .work-sample-picked { border: 3px solid var(--work-pick); }
#work .work-sample-part { border: 3px dashed var(--work-pick); }
#work .work-sample-later { border: 1px solid var(--work-line); background: var(--work-paper); }
#work .work-sample-current { box-shadow: inset 0 0 0 2px var(--work-ink); border: 1px solid var(--work-line); }
#work .work-empty { border: none; }
#work .work-swatch { display: inline-block; width: 1.5rem; height: 1rem; vertical-align: middle; border: 1px solid var(--work-line); }
@media (prefers-color-scheme: dark) {
  #work .work-cell { color: #eee; }
}
#work .work-hidden { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); white-space: nowrap; }
#work .work-tree { display: block; width: 100%; height: auto; }
/* A deep tree scrolls both ways in its region, which stays within the screen. */
#work .work-tree-region { max-height: 75vh; overflow: auto; }
#work .work-zoom { display: flex; flex-wrap: wrap; gap: 0.4rem; margin: 0.25rem 0; }
#work .work-zoom button { font-size: 0.9rem; padding: 0.2rem 0.6rem; }
#work .work-zoom button[aria-pressed="true"] { font-weight: bold; }
#work .work-tree rect { fill: var(--work-soft); stroke: var(--work-line); }
#work .work-tree .work-leaf rect { stroke: var(--work-ink); }
#work .work-tree text { fill: var(--work-ink); }
#work .work-tree .work-leaf .work-line1 { font-weight: bold; }
#work .work-edge { stroke: var(--work-line); stroke-width: 1.5; }
#work figure { margin: 0.5rem 0; }
#work .work-controls { display: flex; flex-wrap: wrap; gap: 0.5rem 0.75rem; align-items: center; }
#work .work-controls input[type="range"] { flex: 1 1 10rem; min-width: 0; }
#work .work-candidates { padding-left: 1.5rem; }
#work .work-candidate { margin: 0.2rem 0; }
#work .work-chosen { background: var(--work-chosen); font-weight: bold; }
#work .work-tie, #work .work-why { font-weight: bold; }
#work .work-ties { border-left: 4px solid var(--work-mark); padding-left: 0.5rem; }
#work .work-rule { font-style: italic; }
#work section[tabindex="-1"]:focus { outline: none; }
#work .work-caption { font-weight: bold; margin: 0.5rem 0 0.25rem; }
#work .work-products table { margin-top: 0; }
#work .work-hint { border-left: 4px solid var(--work-mark); padding-left: 0.5rem; }
#work .work-corner { font-weight: normal; }
/* The outline: one row a sub-chain, indented by its level, a product's row with its sign of
   open or closed. */
#work .work-tree-outline { list-style: none; margin: 0.5rem 0; padding: 0; max-height: 70vh; overflow: auto;
                           border: 1px solid var(--work-line); }
#work .work-tree-outline [role="treeitem"] { padding: 0.15rem 0.5rem; position: relative; cursor: default;
                                             overflow-wrap: anywhere; }
#work .work-tree-outline .work-outline-product { cursor: pointer; }
#work .work-tree-outline .work-outline-product::before { content: "▸"; position: absolute; margin-left: -1.1rem; }
#work .work-tree-outline .work-outline-product[aria-expanded="true"]::before { content: "▾"; }
#work .work-tree-outline [role="treeitem"]:focus-visible { outline-offset: -3px; }
#work .work-outline-level { font-size: 0.85em; font-style: italic; }
#work .work-outline-search { display: flex; flex-wrap: wrap; gap: 0.4rem; align-items: center; }
#work .work-outline-more { font-style: italic; margin: 0.2rem 0; }
/* On a phone the tables draw tighter, and a header may wrap, so that a short chain's fit. */
@media (max-width: 32rem) {
  #work .work-cost th, #work .work-cost td { padding: 0.25rem 0.2rem; font-size: 0.85rem; }
  #work .work-products th, #work .work-products td { padding: 0.25rem 0.3rem; font-size: 0.9rem; }
  #work .work-products thead th { white-space: normal; vertical-align: bottom; }
  #work .work-products tfoot th { white-space: normal; }
  #work .work-cell-cut { font-size: 0.75em; }
  #work .work-cost .work-corner { white-space: normal; font-size: 0.75rem; }
}
#work .work-gloss dd { margin-left: 1rem; }
#work .work-listing { padding-left: 1.5rem; }
#work .work-listing button { font: inherit; padding: 0.1rem 0.4rem; }
#work .work-place, #work .work-report { background: var(--work-soft); border: 1px solid var(--work-line); padding: 0.5rem; white-space: pre-wrap; }
#work .work-place mark { background: var(--work-mark); color: var(--work-paper); padding: 0 0.1rem; }
`;

// The steps of the table's shading: class work-level-N, N from 0 (the least count) to SHADES (the
// most), the lightness of one hue (215), light and dark.
export const SHADES = 20;
const shading = (lightness) => Array.from({ length: SHADES + 1 }, (_, n) =>
  `#work .work-level-${n} { background: hsl(215 ${lightness(n / SHADES)}); }`).join('\n');
const SHADING = `${shading((level) => `70% ${(97 - level * 37).toFixed(2)}%`)}
@media (prefers-color-scheme: dark) {
${shading((level) => `45% ${(12 + level * 32).toFixed(2)}%`)}
}`;

// Adds the work's style sheet to the page, once.
export function addStyle() {
  if (document.getElementById('work-style')) return;
  const style = document.createElementNS('http://www.w3.org/1999/xhtml', 'style');
  style.id = 'work-style';
  style.textContent = CSS + SHADING;
  document.head.append(style);
}
