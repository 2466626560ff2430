// Elements made from plain values: every string becomes a text node and every attribute is set as
// a value, so nothing drawn from the input is ever read as markup.
const HTML = 'http://www.w3.org/1999/xhtml';
const SVG = 'http://www.w3.org/2000/svg';

function make(namespace, tag, attributes, children) {
  const node = document.createElementNS(namespace, tag);
  for (const [name, value] of Object.entries(attributes ?? {})) {
    if (value === null || value === undefined || value === false) continue;
    node.setAttribute(name, value === true ? '' : String(value));
  }
  for (const child of children.flat()) {
    if (child === null || child === undefined || child === false) continue;
    node.append(typeof child === 'string' ? document.createTextNode(child) : child);
  }
  return node;
}

// An HTML element: html('p', { class: 'note' }, 'text', html('code', null, 'M1')).
export const html = (tag, attributes, ...children) => make(HTML, tag, attributes, children);
// An SVG element, as html makes one.
export const svg = (tag, attributes, ...children) => make(SVG, tag, attributes, children);

let lastId = 0;
// An id no other element of the page has.
export const freshId = (stem) => `work-${stem}-${(lastId += 1)}`;
