{ Unit with one function in its interface.
  The unit name must match the file name: rename it after saving. }
unit Untitled;

interface

function Greeting(const Name: string): string;

implementation

function Greeting(const Name: string): string;
begin
  Greeting := 'Hello, ' + Name + '!';
end;

end.
