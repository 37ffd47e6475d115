// The key mapping of the page (web/key-map.js): a browser's key events as
// the PC's key codes (the keys that stay the browser's give none), and PC
// key codes as the key script that types them again.
import { test } from 'node:test';
import assert from 'node:assert';
import { siteModule } from './site.mjs';

const { keyCodesOf, keyCodesOfName, scriptOfCodes } = await siteModule('key-map.js');

// A key event with the modifiers given (none by default).
function press(key, modifiers = {}) {
  return { key, ctrlKey: false, altKey: false, metaKey: false, shiftKey: false, ...modifiers };
}

test('key events give the PC\'s key codes: characters, control keys, scan codes', () => {
  const cases = [
    ['x', {}, [120]], ['X', { shiftKey: true }, [88]], ['7', {}, [55]], ['.', {}, [46]],
    [' ', {}, [32]], ['~', {}, [126]], ['{', {}, [123]],
    ['Enter', {}, [13]], ['Escape', {}, [27]], ['Backspace', {}, [8]],
    // The cursor keys and the function keys: 0, then the scan code.
    ['ArrowUp', {}, [0, 72]], ['ArrowDown', {}, [0, 80]], ['ArrowLeft', {}, [0, 75]], ['ArrowRight', {}, [0, 77]],
    ['Home', {}, [0, 71]], ['End', {}, [0, 79]], ['PageUp', {}, [0, 73]], ['PageDown', {}, [0, 81]],
    ['Insert', {}, [0, 82]], ['Delete', {}, [0, 83]],
    ['F1', {}, [0, 59]], ['F4', {}, [0, 62]], ['F6', {}, [0, 64]], ['F10', {}, [0, 68]],
    // Ctrl with a letter: the letter's place in the alphabet.
    ['c', { ctrlKey: true }, [3]], ['Z', { ctrlKey: true, shiftKey: true }, [26]],
  ];
  for (const [key, modifiers, codes] of cases) {
    assert.deepStrictEqual(keyCodesOf(press(key, modifiers)), codes, key + ' ' + JSON.stringify(modifiers));
  }
});

test('the browser keeps its own keys, and keys without a PC code give none', () => {
  const cases = [
    // Reload, full screen, the developer tools.
    ['F5', {}], ['F11', {}], ['F12', {}],
    // The browser's Ctrl combinations, either case.
    ['w', { ctrlKey: true }], ['R', { ctrlKey: true, shiftKey: true }], ['t', { ctrlKey: true }],
    ['n', { ctrlKey: true }], ['q', { ctrlKey: true }],
    // Tab moves between the picture and the page's buttons.
    ['Tab', {}], ['Tab', { shiftKey: true }],
    // Ctrl+F6 is the Record button's key.
    ['F6', { ctrlKey: true }],
    ['a', { metaKey: true }], ['a', { altKey: true }], ['a', { ctrlKey: true, altKey: true }],
    ['1', { ctrlKey: true }],
    ['é', {}], ['€', {}], ['Shift', { shiftKey: true }], ['Control', { ctrlKey: true }], ['Dead', {}],
    ['F13', {}], ['Unidentified', {}],
  ];
  for (const [key, modifiers] of cases) {
    assert.strictEqual(keyCodesOf(press(key, modifiers)), null, key + ' ' + JSON.stringify(modifiers));
  }
});

test('the key pad\'s names give the keyboard\'s codes', () => {
  const cases = [['7', [55]], ['-', [45]], ['y', [121]], ['Enter', [13]], ['ArrowLeft', [0, 75]], ['F1', [0, 59]]];
  for (const [name, codes] of cases) assert.deepStrictEqual(keyCodesOfName(name), codes, name);
});

test('key codes as the key script that types them again', () => {
  const cases = [
    [[], ''],
    [[120, 49, 49, 51, 49, 57, 56, 57], 'x1131989'],
    [[13, 27, 8, 9], '{Enter}{Esc}{Backspace}{Tab}'],
    [[0, 72, 0, 80, 0, 75, 0, 77], '{Up}{Down}{Left}{Right}'],
    [[0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83], '{Home}{End}{PgUp}{PgDn}{Ins}{Del}'],
    [[0, 59, 0, 68], '{F1}{F10}'],
    // The braces are the script's own, and are written as named keys.
    [[123, 120, 125], '{{}x{}}'],
    [[50, 48, 46, 48, 48, 13], '20.00{Enter}'],
  ];
  for (const [codes, script] of cases) assert.strictEqual(scriptOfCodes(codes), script, JSON.stringify(codes));
});

test('every key the page passes on comes back in the script as the headless runner names it', () => {
  const cases = [
    ['ArrowUp', '{Up}'], ['PageDown', '{PgDn}'], ['Delete', '{Del}'], ['Escape', '{Esc}'],
    ['F9', '{F9}'], ['Enter', '{Enter}'], ['}', '{}}'], ['m', 'm'],
  ];
  for (const [key, script] of cases) assert.strictEqual(scriptOfCodes(keyCodesOf(press(key))), script, key);
});
