// A terminal's screen as @xterm/headless parses the door's stream: the stream fed in, the
// palette entries that OSC 4 set, and each cell's two halves read back as colours.
import xterm from '@xterm/headless';

const { Terminal } = xterm;

// Code page 437's half-blocks, the only bytes past ASCII the stream has.
const kCp437 = new Map([[0xdf, '\u2580'], [0xdc, '\u2584'], [0xdb, '\u2588']]);

export function cp437ToText(bytes) {
  let text = '';
  for (const byte of bytes) {
    if (byte < 0x80) text += String.fromCharCode(byte);
    else if (kCp437.has(byte)) text += kCp437.get(byte);
    else throw new Error(`byte ${byte.toString(16)} is no glyph the stream sends`);
  }
  return text;
}

export class TerminalScreen {
  constructor() {
    this.term = new Terminal({ cols: 80, rows: 25, allowProposedApi: true });
    this.palette = new Map();  // entry -> 0xRRGGBB, as OSC 4 set it
    this.paletteResets = 0;
    this.term.parser.registerOscHandler(4, (data) => {
      const parts = data.split(';');
      for (let i = 0; i + 1 < parts.length; i += 2) {
        const match = /^rgb:([0-9a-f]{2})\/([0-9a-f]{2})\/([0-9a-f]{2})$/.exec(parts[i + 1]);
        if (!match) throw new Error(`OSC 4 with ${parts[i + 1]}`);
        this.palette.set(Number(parts[i]), parseInt(match[1] + match[2] + match[3], 16));
      }
      return true;
    });
    this.term.parser.registerOscHandler(104, (data) => {
      if (data !== '') throw new Error(`OSC 104 with ${data}`);
      this.palette.clear();
      this.paletteResets++;
      return true;
    });
  }

  // `bytes` as code page 437 or UTF-8.
  write(bytes, utf8) {
    const data = utf8 ? bytes : cp437ToText(bytes);
    return new Promise((resolve) => this.term.write(data, resolve));
  }

  cell(row, column) {
    return this.term.buffer.active.getLine(row).getCell(column);
  }

  // The halves of a cell as the palette indices they show: { top, bottom }, each a palette
  // index, or 'default' for a default colour. Bold shows 30..37 bright, as xterm.js draws them
  // with its drawBoldTextInBrightColors (on unless turned off).
  halves(row, column) {
    const cell = this.cell(row, column);
    const color = (palette, value, isDefault) => (isDefault ? 'default' : palette ? value : `rgb ${value}`);
    let fg = color(cell.isFgPalette(), cell.getFgColor(), cell.isFgDefault());
    if (cell.isBold() && this.term.options.drawBoldTextInBrightColors && fg < 8) fg += 8;
    const bg = color(cell.isBgPalette(), cell.getBgColor(), cell.isBgDefault());
    switch (cell.getChars()) {
      case '\u2580': return { top: fg, bottom: bg };
      case '\u2584': return { top: bg, bottom: fg };
      case '\u2588': return { top: fg, bottom: fg };
      case ' ': return { top: bg, bottom: bg };
      default: throw new Error(`cell ${row},${column} holds ${JSON.stringify(cell.getChars())}`);
    }
  }
}
