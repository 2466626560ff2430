// The cheapest order of a sub-chain as a tree, drawn as SVG: the products by depth down, each
// parent above the middle of its two children, and each subtree set as close beside its sibling
// as their boxes allow at every depth (leaves stay in their order across). A leaf shows its matrix
// and size, a product its size and the multiplications it adds. Its text equivalent, the
// bracketing, stands beside it and describes it. The picture shrinks with a narrow screen down to
// text of MIN_FONT px, and scrolls in its own region past that, which opens on the root; where
// the root would stand alone there (the rest of a wide tree out of sight, blank around it), it
// opens fitted to the region's width instead. It can be fitted or zoomed, never to text under
// LEAST_FONT px: past that it scrolls. The outline holds the same tree for a keyboard and a
// screen reader, so the picture is named by its title alone.
import { freshId, html, svg } from './dom.js';
import { bracketing } from './model.js';
import { orderText } from './order.js';
import { chainName, grouped, size } from './words.js';

const FONT = 14;               // px, monospace, as drawn
const MIN_FONT = 12;           // px, the least it is shown at unless fitted or zoomed
const LEAST_FONT = 10;         // px, the least it is ever shown at
const CHAR = FONT * 0.62;      // the width of one character
const BOX_HEIGHT = 38;
const ROW = 60;                // from one depth to the next
const GAP = 10;                // between the boxes of two neighbours

// What a product adds to the count: +7,875, or −60 for a negative one.
const signed = (lang, count) => (count < 0n ? grouped(lang, count) : `+${grouped(lang, count)}`);

// Every node of `root` with its place: x (from the root's, in px, for boxes `boxWidth` wide),
// depth and its two lines of text.
function laidOut(root, lang) {
  const nodes = [];
  const lines = (node) => (node.left ? [size(lang, node.rows, node.cols), signed(lang, node.adds)]
    : [`M${node.first}`, size(lang, node.rows, node.cols)]);
  const widest = (node) => Math.max(...lines(node).map((line) => line.length),
                                    ...(node.left ? [widest(node.left), widest(node.right)] : []));
  const boxWidth = Math.ceil(widest(root) * CHAR) + 12;
  // Places the subtree of `node` with its root at x 0; gives its items and, for each depth below
  // it, the leftmost and rightmost edge of its boxes.
  const place = (node, depth) => {
    const item = { node, depth, x: 0, lines: lines(node), children: [] };
    const half = boxWidth / 2;
    if (!node.left) return { items: [item], contour: [[-half, half]], item };
    const left = place(node.left, depth + 1);
    const right = place(node.right, depth + 1);
    let apart = 0;
    for (let d = 0; d < Math.min(left.contour.length, right.contour.length); d += 1) {
      apart = Math.max(apart, left.contour[d][1] - right.contour[d][0] + GAP);
    }
    for (const child of left.items) child.x -= apart / 2;
    for (const child of right.items) child.x += apart / 2;
    const contour = [[-half, half]];
    for (let d = 0; d < Math.max(left.contour.length, right.contour.length); d += 1) {
      const [l, r] = [left.contour[d], right.contour[d]];
      contour.push([l ? l[0] - apart / 2 : r[0] + apart / 2, r ? r[1] + apart / 2 : l[1] - apart / 2]);
    }
    item.children = [left.item, right.item];
    return { items: [item, ...left.items, ...right.items], contour, item };
  };
  const { items, contour } = place(root, 0);
  const from = Math.min(...contour.map(([l]) => l));
  for (const item of items) item.x -= from;
  nodes.push(...items);
  return { nodes, boxWidth, width: Math.ceil(Math.max(...contour.map(([, r]) => r)) - from) + 2 };
}

const ZOOM_STEP = 1.25;
const ZOOM_MOST = 2;
const FEW_IN_VIEW = 3;  // nodes in view around the root, fewer than which the tree opens fitted

// The zoom of a picture `width` px wide as drawn: null (shrink with the screen down to MIN_FONT),
// 'fit' (the region's width, down to text of LEAST_FONT px) or a scale.
function zoomTo(picture, width, zoom) {
  const style = picture.style;
  if (zoom === null) {
    style.width = '';
    style.maxWidth = `${width}px`;
    style.minWidth = `${Math.ceil((width * MIN_FONT) / FONT)}px`;
  } else if (zoom === 'fit') {
    style.width = '';
    style.maxWidth = `${width}px`;
    style.minWidth = `${Math.ceil((width * LEAST_FONT) / FONT)}px`;
  } else {
    style.width = `${Math.round(width * zoom)}px`;
    style.maxWidth = 'none';
    style.minWidth = '0';
  }
}

// Scrolls `region` so that the root of the picture is in the middle of its top.
function onRoot(region, picture, rootX, width) {
  const scale = picture.getBoundingClientRect().width / width;
  region.scrollLeft = rootX * scale - region.clientWidth / 2;
  region.scrollTop = 0;
}

// The figure of `root`, a tree from orderTree; `view` holds its zoom ({ zoom }), kept from one
// tree to the next.
export function showTree(root, say, lang, view = { zoom: null }) {
  const { nodes, boxWidth, width } = laidOut(root, lang);
  const depth = Math.max(...nodes.map((item) => item.depth));
  const height = depth * ROW + BOX_HEIGHT + 2;
  const x = (item) => item.x + 1;
  const y = (item) => item.depth * ROW + 1;

  const order = bracketing(root);
  const chain = chainName(root.first, root.last);
  const title = freshId('tree-title');
  const caption = freshId('tree-caption');
  const edges = nodes.flatMap((item) => item.children.map((child) => svg('line', {
    x1: x(item), y1: y(item) + BOX_HEIGHT, x2: x(child), y2: y(child), class: 'work-edge' })));
  const boxes = nodes.map((item) => svg('g', {
    class: item.node.left ? 'work-node work-product' : 'work-node work-leaf',
    'data-first': item.node.first, 'data-last': item.node.last },
    svg('rect', { x: x(item) - boxWidth / 2, y: y(item), width: boxWidth, height: BOX_HEIGHT, rx: 5 }),
    item.lines.map((line, n) => svg('text', {
      x: x(item), y: y(item) + 16 + n * 16, 'text-anchor': 'middle', class: `work-line${n + 1}` }, line))));
  const picture = svg('svg', {
    role: 'img', 'aria-labelledby': title, width, height,
    viewBox: `0 0 ${width} ${height}`, 'font-size': FONT, class: 'work-tree' },
  svg('title', { id: title }, say('work.treeTitle', chain)), edges, boxes);
  zoomTo(picture, width, view.zoom);
  const region = html('div', { class: 'work-scroll work-tree-region', role: 'region', 'data-scrolls': true,
                               'aria-labelledby': title }, picture);
  const rootX = x(nodes[0]);
  const zoomButton = (key, pressed) => html('button', { type: 'button', class: `work-zoom-${key}`,
    'aria-pressed': pressed === undefined ? null : String(pressed) }, say(`work.zoom.${key}`));
  const fit = zoomButton('fit', view.zoom === 'fit');
  const out = zoomButton('out');
  const zoomIn = zoomButton('in');
  let shown = view.zoom;  // the zoom shown, which may be 'fit' where the visitor chose none
  const show = (to) => {
    shown = to;
    zoomTo(picture, width, to);
    fit.setAttribute('aria-pressed', String(to === 'fit'));
    onRoot(region, picture, rootX, width);
  };
  const zoom = (to) => {
    view.zoom = to;
    show(to);
  };
  const scale = () => picture.getBoundingClientRect().width / width;
  fit.addEventListener('click', () => zoom(shown === 'fit' ? null : 'fit'));
  out.addEventListener('click', () => zoom(Math.max(scale() / ZOOM_STEP, LEAST_FONT / FONT)));
  zoomIn.addEventListener('click', () => zoom(Math.min(scale() * ZOOM_STEP, ZOOM_MOST)));
  // The nodes in view with the root in the middle of the region's top, at the scale drawn.
  const inView = () => {
    const [across, down] = [region.clientWidth / 2 / scale(), region.clientHeight / scale()];
    return nodes.filter((item) => Math.abs(x(item) - rootX) < across + boxWidth / 2 && y(item) < down).length;
  };
  requestAnimationFrame(() => {  // laid out by then
    if (view.zoom === null && nodes.length >= FEW_IN_VIEW && inView() < FEW_IN_VIEW) show('fit');
    else onRoot(region, picture, rootX, width);
  });
  return html('figure', { class: 'work-tree-figure' },
    html('p', { class: 'work-zoom' }, fit, ' ', out, ' ', zoomIn),
    region,
    html('figcaption', { id: caption },
      html('code', { class: 'work-order work-order-text', 'data-first': root.first, 'data-last': root.last }, orderText(order)),
      root.left ? ` = ${grouped(lang, root.count)} ${say('work.multiplications', root.count)}. ` : ' ',
      say('work.treeNote')));
}
