/*
 * A class with one field, a constructor and a main method.
 * Rename the class after its file before you make it public.
 */
class Greeting {
    private final String name;

    Greeting(String name) {
        this.name = name;
    }

    String text() {
        return "Hello, " + name + "!";
    }

    public static void main(String[] args) {
        System.out.println(new Greeting(args.length > 0 ? args[0] : "world").text());
    }
}
