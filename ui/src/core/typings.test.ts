// The module's typings are written by hand beside the bindings (Debian's
// emscripten cannot emit them), so this holds them to what the built module
// really exports: every function, class and method by name, with its
// parameters' kinds and whether it returns anything. A binding added, renamed
// or changed without its typing fails here.

import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { beforeAll, describe, expect, it } from 'vitest';
import createLedrimoCore from './generated/ledrimo-core.mjs';

const generated = (name: string) => fileURLToPath(new URL(`./generated/${name}`, import.meta.url));

type Kind = 'string' | 'boolean' | 'number' | 'value';

// An embind function as emscripten crafts it: its own argCount, and a source
// naming each parameter's C++ type ("… toWireType(null, arg0); // std::string").
type EmbindFunction = ((...args: unknown[]) => unknown) & { argCount?: number };

function kindOfCppType(type: string): Kind {
  if (type === 'std::string') return 'string';
  if (type === 'bool') return 'boolean';
  if (type === 'emscripten::val') return 'value';
  return 'number';
}

function describeEmbind(name: string, fn: EmbindFunction): string {
  const source = fn.toString();
  const kinds = [...source.matchAll(/var arg\d+Wired = argType\d+\.toWireType\([^)]*\); \/\/ (.+)$/gm)].map(
    (match) => kindOfCppType(match[1] ?? ''),
  );
  expect(kinds, `the parameters of ${name} read from its invoker`).toHaveLength(fn.argCount ?? -1);
  const returns = source.includes('retType.fromWireType(rv)') ? 'value' : 'void';
  return `${name}(${kinds.join(', ')}): ${returns}`;
}

function kindOfTsType(type: ts.TypeNode | undefined): Kind {
  switch (type?.kind) {
    case ts.SyntaxKind.StringKeyword:
      return 'string';
    case ts.SyntaxKind.BooleanKeyword:
      return 'boolean';
    case ts.SyntaxKind.NumberKeyword:
      return 'number';
    default:
      // Anything else crosses as an emscripten::val.
      return 'value';
  }
}

function describeSignature(name: string, parameters: readonly ts.ParameterDeclaration[], type?: ts.TypeNode): string {
  // embind takes exactly as many arguments as the C++ function has.
  const kinds = parameters.map((p) => (p.questionToken || p.dotDotDotToken ? 'optional' : kindOfTsType(p.type)));
  const returns = type?.kind === ts.SyntaxKind.VoidKeyword ? 'void' : 'value';
  return `${name}(${kinds.join(', ')}): ${returns}`;
}

interface Typings {
  interfaces: Map<string, ts.InterfaceDeclaration>;
}

function readTypings(text: string): Typings {
  const file = ts.createSourceFile('ledrimo-core.d.mts', text, ts.ScriptTarget.ES2022, true);
  const interfaces = new Map<string, ts.InterfaceDeclaration>();
  file.forEachChild((node) => {
    if (ts.isInterfaceDeclaration(node)) interfaces.set(node.name.text, node);
  });
  return { interfaces };
}

function memberName(member: ts.TypeElement): string {
  return member.name && (ts.isIdentifier(member.name) || ts.isStringLiteral(member.name)) ? member.name.text : '?';
}

// What the typings say the module exports, in the words describeEmbind uses,
// and the names of the other members it declares (runtime values such as HEAP8).
function declaredExports(typings: Typings) {
  const module = typings.interfaces.get('RawCoreModule');
  if (!module) throw new Error('the typings declare no RawCoreModule');
  const exports: string[] = [];
  const runtime: string[] = [];
  const classes = new Map<string, ts.InterfaceDeclaration>();
  for (const member of module.members) {
    const name = memberName(member);
    if (ts.isMethodSignature(member)) {
      exports.push(describeSignature(name, member.parameters, member.type));
    } else if (ts.isPropertySignature(member) && member.type && ts.isConstructorTypeNode(member.type)) {
      const instance = member.type.type;
      const shape =
        ts.isTypeReferenceNode(instance) && ts.isIdentifier(instance.typeName)
          ? typings.interfaces.get(instance.typeName.text)
          : undefined;
      if (!shape) throw new Error(`the typings declare no instance type for ${name}`);
      exports.push(`new ${name}(${member.type.parameters.length})`);
      classes.set(name, shape);
    } else {
      runtime.push(name);
    }
  }
  return { exports, runtime, classes };
}

let module: Record<string, unknown>;
let typings: Typings;

beforeAll(async () => {
  module = (await createLedrimoCore({ wasmBinary: await readFile(generated('ledrimo-core.wasm')) })) as unknown as Record<
    string,
    unknown
  >;
  typings = readTypings(await readFile(generated('ledrimo-core.d.mts'), 'utf8'));
});

function isEmbind(value: unknown): value is EmbindFunction {
  return typeof value === 'function' && Object.hasOwn(value, 'argCount');
}

// embind's constructor tells the argument counts it takes when called with the wrong one.
function constructorArity(name: string, type: new (...args: unknown[]) => unknown): number {
  try {
    new type(...new Array<unknown>(99));
  } catch (error) {
    const counts = /expected \(([\d,]+)\) parameters/.exec(String(error));
    if (counts?.[1]) return Number(counts[1]);
  }
  throw new Error(`${name} does not say how many arguments its constructor takes`);
}

describe('the typings of the WebAssembly module', () => {
  it('declare every export of the module, each with its parameters and result', () => {
    const { exports, runtime } = declaredExports(typings);
    const exported: string[] = [];
    for (const [name, value] of Object.entries(module)) {
      if (!isEmbind(value)) continue;
      const isClass = Object.entries(Object.getOwnPropertyDescriptors(value.prototype ?? {})).some(
        ([method, d]) => method !== 'constructor' && isEmbind(d.value),
      );
      exported.push(
        isClass
          ? `new ${name}(${constructorArity(name, value as unknown as new (...args: unknown[]) => unknown)})`
          : describeEmbind(name, value),
      );
    }
    expect(exported.sort()).toEqual([...exports].sort());
    for (const name of runtime) expect(module, `the module's ${name}`).toHaveProperty(name);
  });

  it("declare each class's methods, and only those", () => {
    const { classes } = declaredExports(typings);
    expect(classes.size).toBeGreaterThan(0);
    for (const [name, shape] of classes) {
      const prototype = (module[name] as { prototype: Record<string, unknown> }).prototype;
      const methods = Object.entries(Object.getOwnPropertyDescriptors(prototype))
        .filter(([method, d]) => method !== 'constructor' && isEmbind(d.value))
        .map(([method, d]) => describeEmbind(`${name}.${method}`, d.value as EmbindFunction));
      const declared: string[] = [];
      for (const member of shape.members) {
        const method = memberName(member);
        expect(ts.isMethodSignature(member), `${name}.${method} is declared as a method`).toBe(true);
        if (!ts.isMethodSignature(member)) continue;
        if (Object.hasOwn(prototype, method)) {
          declared.push(describeSignature(`${name}.${method}`, member.parameters, member.type));
        } else {
          // What every embind object has (delete, clone …) comes from its base.
          expect(typeof prototype[method], `${name}.${method}`).toBe('function');
        }
      }
      expect(methods.sort()).toEqual(declared.sort());
    }
  });
});
