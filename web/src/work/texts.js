// The work's texts in English and Russian, until they move to the page's text files. A text with
// arguments is a function of them.
const plural = (lang, n, forms) => forms[new Intl.PluralRules(lang).select(n)] ?? forms.other;

export const en = {
  // The work: answer, tree, table, steps, gloss, failure (web/src/work/)
  'work.answer': 'The answer',
  'work.least': (chain) => `Least count for ${chain}`,
  'work.leastCount': 'Least count',
  'work.cheapest': 'Cheapest order',
  'work.leftToRight': 'Left to right',
  'work.worst': 'Costliest order',
  'work.multiplications': 'multiplications',
  'work.times': (times) => `${times} times the least`,
  'work.more': (more) => `${more} more than the least`,
  'work.asLeast': 'as few as the least',
  'work.missing': (read, rest) =>
    `mat.txt held only ${read} ${plural('en', read, { one: 'number', other: 'numbers' })}: ` +
    `the other ${rest} count as 0.`,
  'work.notPositive': 'Dimensions of 0 or below are taken as they are, so a count can be 0 or ' +
    'negative and the least count is the least of the sums:',
  'work.dimension': (name, value, where) => `${name} = ${value}, ${where}`,
  'work.rowsOf': (matrix) => `the rows of ${matrix}`,
  'work.colsOf': (matrix) => `the columns of ${matrix}`,
  'work.colsRows': (left, right) => `the columns of ${left} and the rows of ${right}`,
  'work.prefixes': 'Every prefix',
  'work.matrices': 'Matrices',
  'work.tree': 'The cheapest order as a tree',
  'work.treeOf': 'Tree of',
  'work.treePicked': (chain) => `${chain}, picked in the table`,
  'work.treeTitle': (chain, order) => `The cheapest order of ${chain}: ${order}`,
  'work.treeNote': 'Each leaf is a matrix and its size; each product shows its size and the ' +
    'multiplications it adds.',
  'work.table': 'The cost table',
  'work.tableNote': 'Row Mi, column Mj: the least count of Mi … Mj and its cut k, that is ' +
    '(Mi … Mk)(Mk+1 … Mj). Pick a cell (the arrow keys move, Enter picks) to see its tree and ' +
    'the two cells it is built from.',
  'work.tableCaption': 'Least count and cut of every sub-chain',
  'work.corner': 'From \\ to',
  'work.cut': (k) => `k = ${k}`,
  'work.legend': 'Shading, by count:',
  'work.legendLeast': (count) => `least ${count}`,
  'work.legendMost': (count) => `most ${count}`,
  'work.pickedCell': (chain, count) => `${chain}: ${count} multiplications.`,
  'work.builtFrom': (left, right) => `Built from ${left} and ${right}, the marked cells.`,
  'work.part': 'a part of the picked cell',
  'work.steps': 'Step by step',
  'work.stepsNote': 'The program fills the table one cell at a time, the shortest sub-chains ' +
    'first; a single matrix costs 0. For every cut k a cell weighs m[i,k] + m[k+1,j] + ' +
    'p(i−1)·p(k)·p(j) and keeps the least.',
  'work.play': 'Play',
  'work.pause': 'Pause',
  'work.step': 'Step',
  'work.stepOf': (step, total, chain) => `Step ${step} of ${total}: ${chain}`,
  'work.chosen': 'chosen',
  'work.tie': (cuts, cut) => `The cuts ${cuts} give the same least count: among equally cheap ` +
    `cuts the program keeps the largest, k = ${cut}.`,
  'work.gloss': "The program's output, explained",
  'work.glossRead': '“Reading the data from the file mat”, then the ten dimensions as read.',
  'work.glossList': '“Intermediate result”: line J is the best cut of M1 … MJ, “1 K K+1 J” ' +
    'meaning (M1 … MK)(MK+1 … MJ); among equally cheap cuts the largest is listed. Each line ' +
    'leads to its cell of the table.',
  'work.glossLine': (chain, parts) => `${chain} = ${parts}`,
  'work.alone': 'M1 alone, no cut',
  'work.glossFinal': (order) => '“Final result”: this line lays the cuts of all nine prefixes over ' +
    `one another. It is not the cheapest order of M1 … M9, which is ${order}.`,
  'work.quote': (text) => `“${text}”`,
  'work.failed': 'The run failed',
  'work.badToken': (token, line, column, why) =>
    `${token} on line ${line}, column ${column} is not a number: ${why}.`,
  'work.whyLong': 'a number is at most 32 bytes long, and this one is longer',
  'work.whyNoDigits': 'a sign or a hexadecimal prefix needs digits after it',
  'work.whyDigit': (char) => `${char} is not a decimal digit`,
  'work.whyHexDigit': (char) => `${char} is not a hexadecimal digit`,
  'work.whyRange': 'a decimal number lies within −2147483648 … 2147483647',
  'work.whyHexRange': 'a hexadecimal number has at most 8 digits after its zeros ($FFFFFFFF)',
  'work.stopped': (message, at) => `The program stopped: ${message} (check ${at}).`,
  'work.place': 'Its line, the token marked',
  'work.select': 'Select it in the box',
  'work.report': "The program's report",
};

export const ru = {
  // The work: answer, tree, table, steps, gloss, failure (web/src/work/)
  'work.answer': 'Ответ',
  'work.least': (chain) => `Наименьшее число умножений для ${chain}`,
  'work.leastCount': 'Наименьшее число умножений',
  'work.cheapest': 'Самый дешёвый порядок',
  'work.leftToRight': 'Слева направо',
  'work.worst': 'Самый дорогой порядок',
  'work.multiplications': 'умножений',
  'work.times': (times) => `в ${times} раза больше наименьшего`,
  'work.more': (more) => `на ${more} больше наименьшего`,
  'work.asLeast': 'столько же, сколько наименьшее',
  'work.missing': (read, rest) =>
    `В mat.txt только ${read} ${plural('ru', read, { one: 'число', few: 'числа', other: 'чисел' })}: ` +
    `остальные ${rest} считаются равными 0.`,
  'work.notPositive': 'Размеры 0 и меньше берутся как есть, поэтому число умножений может быть 0 ' +
    'или отрицательным, а наименьшее — это наименьшая из сумм:',
  'work.dimension': (name, value, where) => `${name} = ${value}, ${where}`,
  'work.rowsOf': (matrix) => `строки ${matrix}`,
  'work.colsOf': (matrix) => `столбцы ${matrix}`,
  'work.colsRows': (left, right) => `столбцы ${left} и строки ${right}`,
  'work.prefixes': 'Все начала цепочки',
  'work.matrices': 'Матрицы',
  'work.tree': 'Самый дешёвый порядок в виде дерева',
  'work.treeOf': 'Дерево для',
  'work.treePicked': (chain) => `${chain}, выбрано в таблице`,
  'work.treeTitle': (chain, order) => `Самый дешёвый порядок для ${chain}: ${order}`,
  'work.treeNote': 'Каждый лист — матрица и её размер; каждое произведение — его размер и ' +
    'умножения, которые оно добавляет.',
  'work.table': 'Таблица стоимостей',
  'work.tableNote': 'Строка Mi, столбец Mj: наименьшее число умножений для Mi … Mj и его разрез k, ' +
    'то есть (Mi … Mk)(Mk+1 … Mj). Выберите ячейку (стрелки перемещают, Enter выбирает), чтобы ' +
    'увидеть её дерево и две ячейки, из которых она составлена.',
  'work.tableCaption': 'Наименьшее число умножений и разрез каждой подцепочки',
  'work.corner': 'От \\ до',
  'work.cut': (k) => `k = ${k}`,
  'work.legend': 'Заливка по числу умножений:',
  'work.legendLeast': (count) => `наименьшее ${count}`,
  'work.legendMost': (count) => `наибольшее ${count}`,
  'work.pickedCell': (chain, count) => `${chain}: наименьшее число умножений ${count}.`,
  'work.builtFrom': (left, right) => `Составлена из ${left} и ${right}, отмеченных ячеек.`,
  'work.part': 'часть выбранной ячейки',
  'work.steps': 'Шаг за шагом',
  'work.stepsNote': 'Программа заполняет таблицу по одной ячейке, начиная с самых коротких ' +
    'подцепочек; одна матрица стоит 0. Для каждого разреза k ячейка сравнивает m[i,k] + ' +
    'm[k+1,j] + p(i−1)·p(k)·p(j) и оставляет наименьшее.',
  'work.play': 'Пуск',
  'work.pause': 'Пауза',
  'work.step': 'Шаг',
  'work.stepOf': (step, total, chain) => `Шаг ${step} из ${total}: ${chain}`,
  'work.chosen': 'выбран',
  'work.tie': (cuts, cut) => `Разрезы ${cuts} дают одно и то же наименьшее число: из равных ` +
    `программа оставляет наибольший, k = ${cut}.`,
  'work.gloss': 'Что выводит программа',
  'work.glossRead': 'Затем десять размеров, как они прочитаны.',
  'work.glossList': 'Строка J — лучший разрез M1 … MJ: «1 K K+1 J» означает (M1 … MK)(MK+1 … MJ); ' +
    'из равных по стоимости разрезов выводится наибольший. Каждая строка ведёт к своей ячейке ' +
    'таблицы.',
  'work.glossLine': (chain, parts) => `${chain} = ${parts}`,
  'work.alone': 'M1 одна, без разреза',
  'work.glossFinal': (order) => 'Эта строка накладывает друг на друга разрезы всех девяти начал ' +
    `цепочки. Это не самый дешёвый порядок M1 … M9; он таков: ${order}.`,
  'work.quote': (text) => `«${text}»`,
  'work.failed': 'Запуск не удался',
  'work.badToken': (token, line, column, why) =>
    `${token} в строке ${line}, позиция ${column}, — не число: ${why}.`,
  'work.whyLong': 'число занимает не больше 32 байтов, а это длиннее',
  'work.whyNoDigits': 'после знака или шестнадцатеричного префикса нужны цифры',
  'work.whyDigit': (char) => `${char} — не десятичная цифра`,
  'work.whyHexDigit': (char) => `${char} — не шестнадцатеричная цифра`,
  'work.whyRange': 'десятичное число должно лежать в пределах −2147483648 … 2147483647',
  'work.whyHexRange': 'у шестнадцатеричного числа не больше 8 цифр после нулей ($FFFFFFFF)',
  'work.stopped': (message, at) => `Программа остановилась: ${message} (проверка ${at}).`,
  'work.place': 'Его строка, число отмечено',
  'work.select': 'Выделить в поле',
  'work.report': 'Сообщение программы',
};
